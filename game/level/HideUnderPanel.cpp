/*
 * Compares two screen rectangles in LateUpdate and blanks this object's canvas group while they
 * overlap. Start settles the panel, the object's own rectangle and the group. SetHidden is called
 * only when the result changes, so the remembered values are not taken from a group it has already
 * hidden.
 */
#include "game/level/HideUnderPanel.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"

ENGINE_REGISTER(HideUnderPanel, "game.level") {
    Field("panel", &HideUnderPanel::panel);
    Field("panelPath", &HideUnderPanel::panelPath);
}

void HideUnderPanel::Start() {
    rect = GetGameObject()->GetComponent<engine::RectTransform>();
    if (!panel) {
        engine::Canvas* canvas = rect ? rect->RootCanvas() : nullptr;
        engine::Transform* found = canvas != nullptr ? canvas->GetTransform()->Find(panelPath) : nullptr;
        panel = found != nullptr ? found->GetGameObject()->GetComponent<engine::RectTransform>() : nullptr;
    }
    // Without a panel no group is added, and LateUpdate stops at its first check.
    if (!panel)
        return;
    group = GetGameObject()->GetComponent<engine::CanvasGroup>();
    if (!group)
        group = GetGameObject()->AddComponent<engine::CanvasGroup>();
    shownAlpha = group->Alpha();
    shownBlocksRaycasts = group->BlocksRaycasts();
    shownInteractable = group->Interactable();
}

void HideUnderPanel::LateUpdate() {
    if (!panel || !rect || !group)
        return;
    bool covered = false;
    if (panel->GetGameObject()->ActiveInHierarchy()) {
        const engine::ScreenRect a = rect->ScreenRectangle();
        const engine::ScreenRect b = panel->ScreenRectangle();
        // The comparisons are strict on both axes: spans 0 to 10 and 10 to 20 only touch and do
        // not count, while 0 to 10 and 9 to 20 overlap.
        covered = a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    }
    if (covered != hidden)
        SetHidden(covered);
}

void HideUnderPanel::SetHidden(bool value) {
    hidden = value;
    // The group's own values are taken as it hides, so that it shows again as it was then.
    if (value) {
        shownAlpha = group->Alpha();
        shownBlocksRaycasts = group->BlocksRaycasts();
        shownInteractable = group->Interactable();
    }
    group->SetAlpha(value ? 0.0f : shownAlpha);
    group->SetBlocksRaycasts(value ? false : shownBlocksRaycasts);
    group->SetInteractable(value ? false : shownInteractable);
}
