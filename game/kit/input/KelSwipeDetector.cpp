/*
 * Follows one finger across frames and reports a swipe when it has moved far enough from a
 * reference point. Update() keeps the finger id and the two positions current and hands over to
 * DetectSwipe(), which checks the distance, picks a direction and raises the event. The up
 * position is the reference and the down position the latest point. Both survive between frames,
 * so slow movement adds up until it passes the threshold.
 */
#include "game/kit/input/KelSwipeDetector.h"

#include <cmath>

#include "engine/input/Input.h"
#include "game/kit/input/KelTouchTracking.h"

ENGINE_REGISTER(KelSwipeDetector, "game.kit") {
    Field("detectSwipeOnlyAfterRelease", &KelSwipeDetector::detectSwipeOnlyAfterRelease);
    Field("minDistanceForSwipe", &KelSwipeDetector::minDistanceForSwipe);
}

KelSwipeDetector::KelSwipeDetector() {
    OnSwipe.Add([](KelSwipeData) {});
}

void KelSwipeDetector::Update() {
    const int count = engine::Input::TouchCount();
    // A finger that lifted while this component was not looking is no longer followed.
    if (trackedFingerId >= 0 && !KelTouchTracking::IsListed(trackedFingerId))
        trackedFingerId = -1;
    for (int i = 0; i < count; ++i) {
        const engine::Touch touch = engine::Input::GetTouch(i);
        if (touch.phase == engine::TouchPhase::Began) {
            if (trackedFingerId >= 0)
                continue;  // another finger is being followed
            trackedFingerId = touch.fingerId;
            // Both points start at the touch, so the measured distance begins at 0 and nothing
            // carries over from an earlier finger.
            fingerUpPosition = touch.position;
            fingerDownPosition = touch.position;
            continue;
        }
        if (touch.fingerId != trackedFingerId)
            continue;
        switch (touch.phase) {
            case engine::TouchPhase::Moved:
                // In release-only mode moves are skipped entirely, and the reference stays where
                // the finger went down until it lifts.
                if (!detectSwipeOnlyAfterRelease) {
                    fingerDownPosition = touch.position;
                    DetectSwipe();
                }
                break;
            case engine::TouchPhase::Ended:
                // Without release-only mode this covers just the rest since the last reported
                // swipe, so lifting adds a swipe only if that rest passes the threshold too.
                fingerDownPosition = touch.position;
                DetectSwipe();
                trackedFingerId = -1;
                break;
            case engine::TouchPhase::Canceled:
                // The system took the finger: it was no gesture, and the next finger starts fresh.
                trackedFingerId = -1;
                break;
            default:
                break;
        }
    }
}

void KelSwipeDetector::DetectSwipe() {
    if (!IsSwipeAvailable())
        return;
    if (IsVerticalSwipe()) {
        const float dy = fingerDownPosition.y - fingerUpPosition.y;
        InvokeOnSwipe(dy > 0.0f ? KelSwipeDirection::Up : KelSwipeDirection::Down);
    } else {
        const float dx = fingerDownPosition.x - fingerUpPosition.x;
        InvokeOnSwipe(dx > 0.0f ? KelSwipeDirection::Right : KelSwipeDirection::Left);
    }
    // Moved only after a report, once the event has carried the old reference. With a threshold of
    // 20, steps of 15 and 10 to the right give one swipe at 25, and the next is measured from
    // there.
    fingerUpPosition = fingerDownPosition;
}

bool KelSwipeDetector::IsSwipeAvailable() const {
    // The axes are tested separately and strictly: exactly 20 is not enough at a threshold of 20,
    // nor is a diagonal of (15, 15), although it is about 21 long.
    return VerticalMovementDistance() > minDistanceForSwipe || HorizontalMovementDistance() > minDistanceForSwipe;
}

bool KelSwipeDetector::IsVerticalSwipe() const {
    // Equal distances count as horizontal.
    return VerticalMovementDistance() > HorizontalMovementDistance();
}

float KelSwipeDetector::VerticalMovementDistance() const {
    return std::fabs(fingerDownPosition.y - fingerUpPosition.y);
}

float KelSwipeDetector::HorizontalMovementDistance() const {
    return std::fabs(fingerDownPosition.x - fingerUpPosition.x);
}

void KelSwipeDetector::InvokeOnSwipe(KelSwipeDirection direction) {
    KelSwipeData data;
    data.Direction = direction;
    data.StartPosition = fingerDownPosition;
    data.EndPosition = fingerUpPosition;
    OnSwipe.Invoke(data);
}
