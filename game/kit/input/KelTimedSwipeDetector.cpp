/*
 * Turns one finger's touch into start, update and end events that carry a vector and an elapsed
 * time. The start position, start time and UI flag are stored when the finger goes down, and the
 * later events are worked out from them. Update() drops a followed finger that is no longer listed
 * before it reads the touches, so a new one can be taken up in the same frame.
 */
#include "game/kit/input/KelTimedSwipeDetector.h"

#include "engine/input/Input.h"
#include "engine/scene/Time.h"
#include "engine/ui/EventSystem.h"
#include "game/kit/input/KelTouchTracking.h"

ENGINE_REGISTER(KelTimedSwipeDetector, "game.kit") {}

KelTimedSwipeDetector::KelTimedSwipeDetector() {
    OnSwipeStarted.Add([](engine::Vector2) {});
    OnSwipe.Add([](engine::Vector2, float) {});
    OnSwipeUpdate.Add([](engine::Vector2, float) {});
}

void KelTimedSwipeDetector::Update() {
    const int count = engine::Input::TouchCount();
    if (count == 0) {
        trackedFingerId = -1;
        return;
    }
    if (trackedFingerId >= 0 && !KelTouchTracking::IsListed(trackedFingerId))
        trackedFingerId = -1;
    for (int i = 0; i < count; ++i) {
        const engine::Touch touch = engine::Input::GetTouch(i);
        if (touch.phase == engine::TouchPhase::Began) {
            if (trackedFingerId >= 0)
                continue;
            trackedFingerId = touch.fingerId;
            const engine::EventSystem* events = engine::EventSystem::Current();
            // Decided once, at touch down, and kept for the whole touch. A finger over the UI is
            // still followed, so it blocks other fingers until it lifts.
            isTouchUI = events != nullptr && events->IsPointerOverGameObject(touch.fingerId);
            if (!isTouchUI) {
                // Start and end both use scaled time, so the reported duration follows the game's
                // time scale.
                touchTimeStart = engine::Time::ScaledTime();
                startPos = touch.position;
                OnSwipeStarted.Invoke(startPos);
            }
            continue;
        }
        if (touch.fingerId != trackedFingerId)
            continue;
        if (touch.phase == engine::TouchPhase::Moved && !isTouchUI) {
            OnSwipeUpdate.Invoke(startPos - touch.position, engine::Time::ScaledTime() - touchTimeStart);
        } else if (touch.phase == engine::TouchPhase::Ended) {
            trackedFingerId = -1;
            // A drag from (100, 50) to (160, 50) reports (-60, 0).
            if (!isTouchUI)
                OnSwipe.Invoke(startPos - touch.position, engine::Time::ScaledTime() - touchTimeStart);
        } else if (touch.phase == engine::TouchPhase::Canceled) {
            // A cancelled touch raises no OnSwipe, so listeners can't count on one after every
            // OnSwipeStarted.
            trackedFingerId = -1;
        }
    }
}
