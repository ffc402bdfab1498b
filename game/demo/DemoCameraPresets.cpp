/*
 * Connects two buttons and a swipe detector to the follow camera's SetCamera and ResetCamera.
 * Start keeps the id of each subscription and OnTeardown uses it to remove that handler, which
 * captures this. The sources and the camera are optional: a missing one is skipped.
 */
#include "game/demo/DemoCameraPresets.h"

#include <cmath>

ENGINE_REGISTER(DemoCameraPresets, "game.demo") {
    Field("follower", &DemoCameraPresets::follower);
    Field("setButton", &DemoCameraPresets::setButton);
    Field("resetButton", &DemoCameraPresets::resetButton);
    Field("swipes", &DemoCameraPresets::swipes);
    Field("minSwipePixels", &DemoCameraPresets::minSwipePixels);
}

void DemoCameraPresets::Start() {
    if (engine::Button* button = setButton.Get()) {
        // The follower is looked up at each click, not captured, so a click after the camera is
        // destroyed does nothing.
        setId = button->OnClick().Add([this] {
            if (KelTargetPositionFollower* camera = follower.Get())
                camera->SetCamera();
        });
    }
    if (engine::Button* button = resetButton.Get()) {
        resetId = button->OnClick().Add([this] {
            if (KelTargetPositionFollower* camera = follower.Get())
                camera->ResetCamera();
        });
    }
    if (KelTimedSwipeDetector* detector = swipes.Get())
        swipeId = detector->OnSwipe.Add([this](engine::Vector2 v, float seconds) { OnSwipe(v, seconds); });
}

void DemoCameraPresets::OnTeardown() {
    // Each source is looked up again, since it may have been destroyed before this component.
    if (engine::Button* button = setButton.Get())
        button->OnClick().Remove(setId);
    if (engine::Button* button = resetButton.Get())
        button->OnClick().Remove(resetId);
    if (KelTimedSwipeDetector* detector = swipes.Get())
        detector->OnSwipe.Remove(swipeId);
}

void DemoCameraPresets::OnSwipe(engine::Vector2 startMinusEnd, float /*seconds*/) {
    KelTargetPositionFollower* camera = follower.Get();
    // Only the vertical part is measured against the minimum. With the default 60, (10, -80)
    // passes and selects SetCamera, (50, 50) is too short although its full length is about 71,
    // and (90, 80) is too sideways. An exact diagonal such as (70, 70) passes and selects
    // ResetCamera.
    if (camera == nullptr || std::fabs(startMinusEnd.y) < minSwipePixels ||
        std::fabs(startMinusEnd.y) < std::fabs(startMinusEnd.x)) {
        return;
    }
    // The vector runs from the end back to the start: an upward swipe has a negative y.
    if (startMinusEnd.y < 0.0f)
        camera->SetCamera();
    else
        camera->ResetCamera();
}
