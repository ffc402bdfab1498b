#include "game/match/OverheadDisplays.h"

#include <cmath>

#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/InterpolatedPose.h"
#include "engine/scene/Objects.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/foundation/KelMessageBus.h"
#include "game/foundation/VexLevelEvents.h"
#include "game/match/HealthManager.h"
#include "game/match/ScoreUI.h"

ENGINE_REGISTER(OverheadDisplays, "game.match") {
    Field("spreadApart", &OverheadDisplays::spreadApart);
    Field("gapPixels", &OverheadDisplays::gapPixels);
}

namespace {

// Grows `box` by the screen rectangle of a world-space UI element.
void AddElement(const engine::Camera& camera, engine::GameObject* go, OverheadDisplays::ScreenBox& box, bool& any) {
    auto* rect = go->GetComponent<engine::RectTransform>();
    if (rect == nullptr)
        return;
    engine::Vector3 corners[4];
    rect->GetWorldCorners(corners);
    engine::Vector3 onScreen[4];
    camera.WorldToScreenPoints(corners, onScreen, 4);
    for (const engine::Vector3& s : onScreen) {
        if (s.z <= 0.0f)
            continue;
        if (!any) {
            box = {s.x, s.y, s.x, s.y};
            any = true;
        }
        box.x0 = std::fmin(box.x0, s.x);
        box.y0 = std::fmin(box.y0, s.y);
        box.x1 = std::fmax(box.x1, s.x);
        box.y1 = std::fmax(box.y1, s.y);
    }
}

// The screen box of an overlay element, or false while it is hidden.
bool OverlayBox(const engine::Ref<engine::RectTransform>& rect, OverheadDisplays::ScreenBox& box) {
    if (!rect || !rect->GetGameObject()->ActiveInHierarchy())
        return false;
    const engine::ScreenRect r = rect->ScreenRectangle();
    box = {r.x, r.y, r.x + r.width, r.y + r.height};
    return r.width > 0.0f && r.height > 0.0f;
}

void Face(engine::Transform* t, const engine::Camera* camera) {
    if (camera != nullptr)
        t->LookAt(camera->GetTransform()->Position(), engine::Vector3::Up());
}

}  // namespace

void OverheadDisplays::Start() {
    health = engine::FindObjectOfType<HealthManager>();
    scores = engine::FindObjectOfType<ScoreUI>();
    keepClear.clear();
    const auto keep = [this](engine::Transform* t) {
        if (auto* rect = t != nullptr ? t->GetGameObject()->GetComponent<engine::RectTransform>() : nullptr)
            keepClear.emplace_back(rect);
    };
    keep(GetTransform()->Find("Hearts"));
    keep(GetTransform()->Find("Score"));
    if (engine::Transform* canvas = GetTransform()->Parent())
        keep(canvas->Find("LevelLabel"));
    KelMessageBus::OnEvent<VexLevelEvents::OnSuccess>()
        .Subscribe([this](const VexLevelEvents::OnSuccess&) { HideWorldDisplays(); })
        .AddTo(disposables);
    KelMessageBus::OnEvent<VexLevelEvents::OnFail>()
        .Subscribe([this](const VexLevelEvents::OnFail&) { HideWorldDisplays(); })
        .AddTo(disposables);
}

void OverheadDisplays::OnTeardown() {
    disposables.Dispose();
}

void OverheadDisplays::HideWorldDisplays() {
    // The end screen's dim layer lies over the world; rows and labels showing through it would cross its text.
    for (engine::Component* manager :
         {static_cast<engine::Component*>(health.Get()), static_cast<engine::Component*>(scores.Get())}) {
        if (manager == nullptr)
            continue;
        if (auto* canvas = manager->GetGameObject()->GetComponentInChildren<engine::Canvas>(true))
            canvas->GetGameObject()->SetActive(false);
    }
}

void OverheadDisplays::Collect() {
    displays.clear();
    if (!health)
        return;
    for (const auto& [character, row] : health->HealthBarDictionary()) {
        Display d;
        d.character = character;
        d.row = row;
        if (scores) {
            if (const auto* label = scores->TextDictionary().Find(character); label != nullptr && *label)
                d.label = engine::Ref<engine::GameObject>((*label)->GetGameObject());
        }
        displays.push_back(d);
    }
}

bool OverheadDisplays::BoxOf(const Display& d, ScreenBox& outBox) const {
    return BoxOf(engine::Camera::Main(), d, outBox);
}

bool OverheadDisplays::BoxOf(const engine::Camera* camera, const Display& d, ScreenBox& outBox) {
    if (camera == nullptr)
        return false;
    bool any = false;
    if (engine::GameObject* row = d.row.Get(); row != nullptr && row->ActiveInHierarchy())
        AddElement(*camera, row, outBox, any);
    if (engine::GameObject* label = d.label.Get(); label != nullptr && label->ActiveInHierarchy())
        AddElement(*camera, label, outBox, any);
    return any;
}

void OverheadDisplays::Shift(const Display& d, float pixels) const {
    const engine::Camera* camera = engine::Camera::Main();
    if (camera == nullptr || pixels == 0.0f || !d.character)
        return;
    // Move along the screen's vertical at the display's own depth, so a push of n pixels is n pixels there.
    const engine::Vector3 anchor = d.row ? d.row->GetTransform()->Position() : d.character->Position();
    const engine::Vector3 s = camera->WorldToScreenPoint(anchor);
    const engine::Vector3 moved = camera->ScreenToWorldPoint(engine::Vector3(s.x, s.y + pixels, s.z));
    const engine::Vector3 delta = moved - anchor;
    for (const engine::Ref<engine::GameObject>& part : {d.row, d.label}) {
        if (!part)
            continue;
        engine::Transform* t = part->GetTransform();
        t->SetPosition(t->Position() + delta);
        Face(t, camera);
    }
}

void OverheadDisplays::LateUpdate() {
    if (!health)
        return;
    if (displays.size() != health->HealthBarDictionary().Count())
        Collect();
    const engine::Camera* camera = engine::Camera::Main();
    for (const Display& d : displays) {
        if (!d.character)
            continue;
        // Where the character is drawn this frame, so that its display moves as smoothly as it does.
        engine::Vector3 at;
        engine::Quaternion turn;
        engine::InterpolatedPose::Of(*d.character, at, turn);
        if (d.row) {
            d.row->GetTransform()->SetPosition(at + health->UiPositionOffset());
            Face(d.row->GetTransform(), camera);
        }
        if (d.label && scores) {
            d.label->GetTransform()->SetPosition(at + scores->ScorePositionOffset());
            Face(d.label->GetTransform(), camera);
        }
    }
    if (!spreadApart)
        return;
    placed.clear();
    // The fixed overlay goes first: a display near the top of the court moves below the label, never under it.
    for (const engine::Ref<engine::RectTransform>& rect : keepClear) {
        ScreenBox box;
        if (OverlayBox(rect, box))
            placed.push_back(box);
    }
    for (const Display& d : displays) {
        ScreenBox box;
        if (!BoxOf(camera, d, box))
            continue;
        // Candidates: where it is, or just above or below any display already placed; the nearest free one wins.
        float best = 0.0f;
        bool found = false;
        const float top = static_cast<float>(engine::Screen::Height());
        bool onScreen = true;
        const auto freeAt = [&](float dy) {
            const ScreenBox moved{box.x0, box.y0 + dy, box.x1, box.y1 + dy};
            // A move off the screen's edge is the last resort, when no place on it is free.
            if (onScreen && dy != 0.0f && (moved.y0 < 0.0f || moved.y1 > top))
                return false;
            for (const ScreenBox& p : placed)
                if (moved.Overlaps(p))
                    return false;
            return true;
        };
        if (freeAt(0.0f)) {
            found = true;
        } else {
            for (const bool within : {true, false}) {
                onScreen = within;
                for (const ScreenBox& p : placed) {
                    for (const float dy : {p.y1 + gapPixels - box.y0, p.y0 - gapPixels - box.y1}) {
                        if ((!found || std::fabs(dy) < std::fabs(best)) && freeAt(dy)) {
                            best = dy;
                            found = true;
                        }
                    }
                }
                if (found)
                    break;
            }
        }
        if (!found)
            best = 0.0f;
        Shift(d, best);
        placed.push_back({box.x0, box.y0 + best, box.x1, box.y1 + best});
    }
}

int OverheadDisplays::CountCoveringTheHud() const {
    int covering = 0;
    for (const Display& d : displays) {
        ScreenBox a;
        if (!BoxOf(d, a))
            continue;
        for (const engine::Ref<engine::RectTransform>& rect : keepClear) {
            ScreenBox b;
            if (OverlayBox(rect, b) && a.Overlaps(b)) {
                ++covering;
                break;
            }
        }
    }
    return covering;
}

int OverheadDisplays::CountOverlaps() const {
    int overlaps = 0;
    for (std::size_t i = 0; i < displays.size(); ++i) {
        ScreenBox a;
        if (!BoxOf(displays[i], a))
            continue;
        for (std::size_t j = i + 1; j < displays.size(); ++j) {
            ScreenBox b;
            if (BoxOf(displays[j], b) && a.Overlaps(b))
                ++overlaps;
        }
    }
    return overlaps;
}
