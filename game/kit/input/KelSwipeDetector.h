#pragma once

#include "engine/core/Event.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "game/kit/input/KelSwipeData.h"

/// Classifies finger movement into up, down, left and right swipes once it passes `minDistanceForSwipe`
/// pixels along an axis: while the finger moves (a long drag gives a chain of swipes, each measured from the
/// point of the last one) or, with `detectSwipeOnlyAfterRelease`, once at release.
///
/// One finger is followed from the frame it goes down to the frame it lifts (by its finger id); other fingers
/// that touch meanwhile are ignored, so a second finger never moves the first one's reference point.
class KelSwipeDetector : public engine::Component {
    ENGINE_TYPE(KelSwipeDetector, engine::Component)
public:
    /// Gives OnSwipe its empty handler.
    KelSwipeDetector();

    /// Raised once for every detected swipe.
    engine::Event<void(KelSwipeData)> OnSwipe;

protected:
    /// Reads this frame's touches.
    void Update() override;
    /// Raises OnSwipe with `direction` and the two stored positions, so a derived class can raise swipes too.
    void InvokeOnSwipe(KelSwipeDirection direction);

private:
    void DetectSwipe();
    bool IsSwipeAvailable() const;
    bool IsVerticalSwipe() const;
    float VerticalMovementDistance() const;
    float HorizontalMovementDistance() const;

    bool detectSwipeOnlyAfterRelease = false;
    float minDistanceForSwipe = 20.0f;
    engine::Vector2 fingerDownPosition;
    engine::Vector2 fingerUpPosition;
    // The finger id being followed, or -1 while no finger is.
    int trackedFingerId = -1;
};
