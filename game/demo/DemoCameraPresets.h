#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/kit/camera/KelTargetPositionFollower.h"
#include "game/kit/input/KelTimedSwipeDetector.h"

/// Switches the demo's follow camera between its two presets: the Set button or a swipe up (outside the UI)
/// chooses the side-on view, the Reset button or a swipe down the standard one. Swipes shorter than
/// `minSwipePixels` or more sideways than upright change nothing.
class DemoCameraPresets : public engine::Component {
    ENGINE_TYPE(DemoCameraPresets, engine::Component)
public:
    /// Reacts to one finished swipe (start minus end position, seconds).
    void OnSwipe(engine::Vector2 startMinusEnd, float seconds);

protected:
    /// Subscribes to the buttons and the swipe detector.
    void Start() override;
    /// Ends the subscriptions.
    void OnTeardown() override;

private:
    engine::Ref<KelTargetPositionFollower> follower;
    engine::Ref<engine::Button> setButton;
    engine::Ref<engine::Button> resetButton;
    engine::Ref<KelTimedSwipeDetector> swipes;
    float minSwipePixels = 60.0f;
    engine::Event<void()>::Id setId = 0;
    engine::Event<void()>::Id resetId = 0;
    engine::Event<void(engine::Vector2, float)>::Id swipeId = 0;
};
