/*
 * Keeps a horizontal list scrolled to one of its panels. Everything hangs on a single scroll
 * position, where panel i is centred at i times the spacing: a drag writes it directly, a release
 * picks a target panel, and the per-frame update eases it towards that target. The layout step
 * then turns the position into transform offsets. The current panel index is tracked apart from
 * the scroll and is changed in one place, which also raises the event.
 */
#include "engine/ui/ScrollSnap.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_REGISTER(ScrollSnap, "engine.ui") {
    Field("content", &ScrollSnap::content);
    Field("panelSpacing", &ScrollSnap::panelSpacing);
    Field("snapTime", &ScrollSnap::snapTime);
    Field("swipeVelocityThreshold", &ScrollSnap::swipeVelocityThreshold);
}

namespace {

// Closer than this (canvas units) the list counts as resting on its panel.
constexpr float kSettled = 0.01f;
// Dragging past either end moves the list only this fraction of the finger's way.
constexpr float kOverscroll = 0.35f;
// How much of each new speed sample a drag's speed takes, so that one jittery frame does not decide a flick.
constexpr float kVelocitySmoothing = 0.6f;

}  // namespace

void ScrollSnap::OnCreate() {
    RectTransform::Of(*GetGameObject());
}

// Always above zero, because callers divide by it; 1 is the last resort when the control has no
// width. Without a fixed spacing the result follows the control's width, so it is asked for anew
// each time and not stored.
float ScrollSnap::Spacing() const {
    if (panelSpacing > 0.0f)
        return panelSpacing;
    RectTransform* self = GetComponent<RectTransform>();
    float width = self != nullptr ? self->Rect().width : 0.0f;
    return width > 0.0f ? width : 1.0f;
}

// Scroll position of the last panel: three panels 400 apart give 800.
float ScrollSnap::LastPosition() const {
    return panels.empty() ? 0.0f : static_cast<float>(panels.size() - 1) * Spacing();
}

bool ScrollSnap::IsSettled() const {
    return !dragging && (panels.empty() || std::fabs(position - static_cast<float>(target) * Spacing()) < kSettled);
}

GameObject* ScrollSnap::AddToBack(const GameObject* panelTemplate) {
    if (panelTemplate == nullptr) {
        Log::Error("scroll-snap list \"" + Name() + "\": cannot add a panel, the panel template is missing", this);
        return nullptr;
    }
    DropDestroyedPanels();
    Transform* parent = content ? content->GetTransform() : GetTransform();
    GameObject* panel = Instantiate(panelTemplate, parent, false);
    if (panel == nullptr)
        return nullptr;
    RectTransform::Of(*panel);
    // The panel must be in the list before the layout places it and before SetCurrent tells
    // listeners about it.
    panels.emplace_back(panel);
    ApplyLayout();
    // The first panel of an empty list becomes current at once, which raises the event with index
    // 0.
    if (current < 0) {
        target = 0;
        SetCurrent(0);
    }
    return panel;
}

void ScrollSnap::SetCurrent(int index) {
    if (index == current)
        return;
    // Stored before the event runs, so a listener that reads CurrentPanel sees the new index.
    current = index;
    onPanelChanged.Invoke(index);
}

void ScrollSnap::GoToPanel(int index, bool immediate) {
    DropDestroyedPanels();
    if (panels.empty()) {
        Log::Warning(
            "scroll-snap list \"" + Name() + "\": no panel " + std::to_string(index) + " to go to, the list is empty",
            this);
        return;
    }
    int last = static_cast<int>(panels.size()) - 1;
    if (index < 0 || index > last) {
        int clamped = Mathf::Clamp(index, 0, last);
        Log::Warning("scroll-snap list \"" + Name() + "\": there is no panel " + std::to_string(index) + " (0 to " +
                         std::to_string(last) + "); going to panel " + std::to_string(clamped),
                     this);
        index = clamped;
    }
    // Ends a drag in progress; later OnDrag and OnEndDrag calls for that finger then return early.
    dragging = false;
    target = index;
    // The immediate path moves and lays out before the event runs. The eased path only sets the
    // target and leaves the movement to Update.
    if (immediate || snapTime <= 0.0f) {
        position = static_cast<float>(index) * Spacing();
        velocity = 0.0f;
        ApplyLayout();
    }
    SetCurrent(index);
}

void ScrollSnap::NextPanel() {
    if (current >= 0 && current + 1 < PanelCount())
        GoToPanel(current + 1);
}

void ScrollSnap::PreviousPanel() {
    if (current > 0)
        GoToPanel(current - 1);
}

// Indices are clamped to what remains: with five panels and the last one current, losing one moves
// current from 4 to 3 and raises the event. An emptied list gets current -1 and target 0. The
// scroll position is left for Update to ease.
void ScrollSnap::DropDestroyedPanels() {
    std::size_t before = panels.size();
    std::erase_if(panels, [](const Ref<GameObject>& p) { return !p || p->IsDestroying(); });
    if (panels.size() == before)
        return;
    int last = static_cast<int>(panels.size()) - 1;
    target = Mathf::Clamp(target, 0, Mathf::Max(0, last));
    SetCurrent(panels.empty() ? -1 : Mathf::Clamp(current, 0, last));
}

// Works in the control's local units, the same units as position, so the list keeps up with the
// finger at any screen scale.
bool ScrollSnap::LocalX(Vector2 screen, float& outX) const {
    RectTransform* self = GetComponent<RectTransform>();
    Vector2 local;
    if (self == nullptr || !self->ScreenPointToLocalPoint(screen, local))
        return false;
    outX = local.x;
    return true;
}

void ScrollSnap::OnPointerDown(const PointerEventData& /*data*/) {
    // A finger on the list holds it where it is; the release snaps it again.
    velocity = 0.0f;
}

void ScrollSnap::OnBeginDrag(const PointerEventData& data) {
    // Measured from the press point, so the distance covered before the drag was recognised counts
    // too.
    if (!LocalX(data.pressPosition, dragStartX))
        return;
    dragging = true;
    dragStartPosition = position;
    dragVelocity = 0.0f;
    dragStartPanel = Mathf::Max(0, current);
}

void ScrollSnap::OnDrag(const PointerEventData& data) {
    float x = 0.0f;
    if (!dragging || !LocalX(data.position, x))
        return;
    float previous = position;
    // Moving the finger left raises the position: from 400, a move of 100 to the left asks for
    // 500. It is computed from the drag's start, so the damping below does not build up from one
    // event to the next.
    float wanted = dragStartPosition - (x - dragStartX);
    float last = LastPosition();
    // With the last panel at 800, asking for 900 gives 835; asking for -100 gives -35.
    if (wanted < 0.0f)
        wanted *= kOverscroll;
    else if (wanted > last)
        wanted = last + (wanted - last) * kOverscroll;
    position = wanted;
    if (data.deltaTime > 0.0f) {
        float sample = (position - previous) / data.deltaTime;
        // The new speed is 40 percent of the old one plus 60 percent of the sample.
        dragVelocity = Mathf::LerpUnclamped(dragVelocity, sample, kVelocitySmoothing);
    }
    if (!panels.empty())
        SetCurrent(Mathf::Clamp(Mathf::RoundToInt(position / Spacing()), 0, PanelCount() - 1));
}

void ScrollSnap::OnEndDrag(const PointerEventData& /*data*/) {
    if (!dragging)
        return;
    dragging = false;
    if (panels.empty())
        return;
    int last = PanelCount() - 1;
    int nearest = Mathf::Clamp(Mathf::RoundToInt(position / Spacing()), 0, last);
    // The flick counts only if the drag has not already reached another panel. With spacing 400
    // and threshold 600, a drag from panel 1 released at 500 rounds back to 1, but at speed 900 it
    // goes on to panel 2. The clamp holds flicks at either end.
    if (nearest == dragStartPanel && std::fabs(dragVelocity) > swipeVelocityThreshold)
        nearest = Mathf::Clamp(dragStartPanel + (dragVelocity > 0.0f ? 1 : -1), 0, last);
    velocity = 0.0f;
    GoToPanel(nearest);
}

void ScrollSnap::Update() {
    DropDestroyedPanels();
    if (dragging || panels.empty())
        return;
    float goal = static_cast<float>(target) * Spacing();
    // Landing exactly on the goal ends the easing, which would otherwise only creep closer.
    if (std::fabs(position - goal) < kSettled) {
        position = goal;
        velocity = 0.0f;
        return;
    }
    float dt = Time::UnscaledDeltaTime();
    // The smoothing time is a quarter of the snap time: the list is then within a hair of its panel by the end.
    position = Mathf::SmoothDamp(position, goal, velocity, snapTime * 0.25f, Mathf::Infinity, dt);
}

void ScrollSnap::ApplyLayout() {
    float spacing = Spacing();
    float scroll = position;
    if (RectTransform* c = content.Get()) {
        Vector2 at = c->AnchoredPosition();
        if (at.x != -scroll)
            c->SetAnchoredPosition(Vector2(-scroll, at.y));
        // The content now carries the scroll, so the panels must not be shifted by it again. At
        // position 400 with spacing 400, the content sits at -400 and panel 1 at 400 inside it;
        // without content, panel 1 itself sits at 0.
        scroll = 0.0f;
    }
    const Vector2 centre(0.5f, 0.5f);
    for (std::size_t i = 0; i < panels.size(); ++i) {
        GameObject* panel = panels[i].Get();
        RectTransform* rt = panel != nullptr ? panel->GetComponent<RectTransform>() : nullptr;
        if (rt == nullptr)
            continue;
        // Centre anchors make the anchored position count from the parent's middle, which the
        // offsets below rely on. Values are written only when they differ, as this runs every
        // frame.
        if (!rt->AnchorMin().Equals(centre) || !rt->AnchorMax().Equals(centre))
            rt->SetAnchors(centre, centre);
        Vector2 wanted(static_cast<float>(i) * spacing - scroll, 0.0f);
        if (!rt->AnchoredPosition().Equals(wanted))
            rt->SetAnchoredPosition(wanted);
    }
}

}  // namespace engine
