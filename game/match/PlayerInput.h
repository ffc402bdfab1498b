#pragma once

#include "engine/core/Event.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"

/// Turns the first touch into an invisible joystick anchored where the finger went down: pulling the finger
/// away from the anchor steers towards the anchor (pull back to aim forward), at full deflection once the pull
/// reaches `joystickRatio` of the longer screen side. Lifting the finger raises OnRelease.
///
/// The steering follows one finger: the one whose touch began while no finger steered. Other fingers are
/// ignored, also when the steering finger lifts and a resting finger becomes the oldest touch; a finger
/// within `deadZoneInches` of its anchor steers nowhere, so a resting finger does not walk the character.
/// A finger that goes down on a button (pause, settings, the end screens') is the button's: it neither steers
/// nor throws when it lifts.
///
/// The steering state is static, shared by every instance and readable anywhere; it goes back to zero when
/// the runtime resets. A touch the system cancels stops the steering like a lifted finger, but throws nothing.
class PlayerInput : public engine::Component {
    ENGINE_TYPE(PlayerInput, engine::Component)
public:
    /// Gives every event its empty handler.
    PlayerInput();

    /// Screen movement of the first touch in its last moved or stationary frame, in pixels.
    static engine::Vector2 DeltaPosition() { return deltaPosition; }
    /// True only during the frame in which the first touch ended.
    static bool Up() { return up; }
    /// Screen position of the first touch as last seen, in pixels.
    static engine::Vector2 Position() { return position; }
    /// Steering direction: each component in -1..1, length at most 1.
    static engine::Vector2 Direction() { return direction; }

    /// Raised when the first touch ends.
    engine::Event<void()> OnRelease;
    /// Raised with Position() while the finger is down and has moved or stayed.
    engine::Event<void(engine::Vector2)> OnDrag;
    /// Raised with DeltaPosition() at the same moments.
    engine::Event<void(engine::Vector2)> OnDirection;
    /// Raised with the new Direction() at the same moments.
    engine::Event<void(engine::Vector2)> OnJoystickDirection;

protected:
    void Update() override;

private:
    friend struct engine::TypeBuilder<PlayerInput>;
    static void ResetStatics();

    static engine::Vector2 deltaPosition;
    static bool up;
    static engine::Vector2 position;
    static engine::Vector2 direction;

    void Steer(const engine::Touch& touch);
    float DeadZonePixels() const;
    static bool BeganOnAButton(const engine::Touch& touch);

    float joystickRatio = 0.1f;
    float deadZoneInches = 0.04f;
    /// Finger id of the steering touch, or -1 while no finger steers.
    int steeringFinger = -1;
    engine::Vector2 startPosition;
    engine::Vector2 joystickPosition;
};
