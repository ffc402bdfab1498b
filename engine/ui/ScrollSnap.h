#pragma once

#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/LayoutController.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

class GameObject;
class RectTransform;

/// A horizontal list of panels that snaps to one panel at a time: the level selection list.
///
/// Panels are children of `content` (or of the control itself when it has no content), placed by the control
/// one `panelSpacing` apart (the control's own width when 0) with panel 0 at the middle of the control;
/// `content` should be centred on the control, which scrolls it. A swipe scrolls the list with the finger;
/// on release it snaps to the nearest panel, or, after a flick faster than `swipeVelocityThreshold` that
/// did not reach the next panel, to the neighbour in the flick's direction. Snapping eases on unscaled
/// time over about `snapTime` seconds. OnPanelChanged runs whenever the current panel changes (while
/// dragging, to the nearest panel; on a snap or GoToPanel, to its target).
class ScrollSnap final : public Component, public PointerHandler, public LayoutController {
    ENGINE_TYPE(ScrollSnap, Component)
public:
    /// The object whose children are the panels, or null (then the control's own children are).
    RectTransform* Content() const { return content.Get(); }
    /// Sets the content.
    void SetContent(RectTransform* value) { content = value; }
    /// Distance between neighbouring panel centres in canvas units; 0 uses the control's width.
    float PanelSpacing() const { return panelSpacing; }
    /// Sets the panel spacing (negative reads as 0).
    void SetPanelSpacing(float value) { panelSpacing = value > 0.0f ? value : 0.0f; }
    /// About how long a snap takes, in seconds.
    float SnapTime() const { return snapTime; }
    /// Sets the snap time (0 snaps at once).
    void SetSnapTime(float seconds) { snapTime = seconds > 0.0f ? seconds : 0.0f; }
    /// The speed, in canvas units per second, above which a short swipe still moves one panel.
    float SwipeVelocityThreshold() const { return swipeVelocityThreshold; }
    /// Sets the flick speed.
    void SetSwipeVelocityThreshold(float value) { swipeVelocityThreshold = value; }

    /// Makes a panel from `panelTemplate` under the content, at the back of the list; returns it (null, and
    /// an error naming the control, when the template is missing). Its creation hooks have run.
    GameObject* AddToBack(const GameObject* panelTemplate);
    /// The panels in list order; the last is the newest. A panel destroyed elsewhere reads null until the
    /// next frame drops it from the list.
    const std::vector<Ref<GameObject>>& Panels() const { return panels; }
    /// Number of panels.
    int PanelCount() const { return static_cast<int>(panels.size()); }
    /// Index of the current panel, or -1 while the list is empty.
    int CurrentPanel() const { return current; }
    /// Makes panel `index` current and scrolls to it, eased or at once. An index outside the list is reported
    /// and replaced by the nearest panel; with no panels nothing happens.
    void GoToPanel(int index, bool immediate = false);
    /// Goes to the next panel, when there is one.
    void NextPanel();
    /// Goes to the previous panel, when there is one.
    void PreviousPanel();
    /// How far the list is scrolled, in canvas units (panel i is centred at i × spacing).
    float ScrollPosition() const { return position; }
    /// True when the list rests on its current panel.
    bool IsSettled() const;
    /// Runs with the new index whenever the current panel changes.
    Event<void(int)>& OnPanelChanged() { return onPanelChanged; }

    /// The pointer events this control takes.
    unsigned HandledPointerEvents() const override { return kPointerDown | kDrag; }
    /// A finger went down on the control.
    void OnPointerDown(const PointerEventData& data) override;
    /// A drag started on the control.
    void OnBeginDrag(const PointerEventData& data) override;
    /// The dragging finger moved.
    void OnDrag(const PointerEventData& data) override;
    /// The dragging finger was lifted.
    void OnEndDrag(const PointerEventData& data) override;
    /// Places the content and the panels (the UI pass calls this every frame).
    void ApplyLayout() override;

protected:
    void OnCreate() override;
    void Update() override;

private:
    float Spacing() const;
    float LastPosition() const;
    bool LocalX(Vector2 screen, float& outX) const;
    void SetCurrent(int index);
    void DropDestroyedPanels();

    Ref<RectTransform> content;
    float panelSpacing = 0.0f;
    float snapTime = 0.2f;
    float swipeVelocityThreshold = 600.0f;

    std::vector<Ref<GameObject>> panels;
    Event<void(int)> onPanelChanged;
    int current = -1;
    int target = 0;
    float position = 0.0f;
    float velocity = 0.0f;
    bool dragging = false;
    float dragStartPosition = 0.0f;
    float dragStartX = 0.0f;
    float dragVelocity = 0.0f;
    int dragStartPanel = 0;
};

}  // namespace engine
