#pragma once

#include "engine/core/Event.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"

/// Reports the raw vector and duration of a swipe, without threshold or direction: OnSwipeStarted when a
/// finger goes down outside the UI, OnSwipeUpdate while it moves, OnSwipe when it lifts. The vector runs
/// from the end back to the start (a swipe to the right has a negative x).
///
/// One finger is followed by its id from the frame it goes down to the frame it lifts; fingers that touch
/// meanwhile are ignored. A finger that went down over a UI element reports nothing at all. Without an event
/// system in the scene nothing counts as over the UI.
class KelTimedSwipeDetector : public engine::Component {
    ENGINE_TYPE(KelTimedSwipeDetector, engine::Component)
public:
    /// Gives every event its empty handler.
    KelTimedSwipeDetector();

    /// Raised with the start position when a followed finger goes down outside the UI.
    engine::Event<void(engine::Vector2)> OnSwipeStarted;
    /// Raised when that finger lifts: start minus end position, and the seconds since it went down.
    engine::Event<void(engine::Vector2, float)> OnSwipe;
    /// Raised while that finger moves, with the same arguments as OnSwipe for the drag so far.
    engine::Event<void(engine::Vector2, float)> OnSwipeUpdate;

protected:
    /// Reads this frame's touches.
    void Update() override;

private:
    bool isTouchUI = false;
    float touchTimeStart = 0.0f;
    engine::Vector2 startPos;
    // The finger id being followed, or -1 while no finger is.
    int trackedFingerId = -1;
};
