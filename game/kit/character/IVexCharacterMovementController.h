#pragma once

class IVexCharacterAnimationController;
class IVexCharacterInputController;
class VexCharacterMovementSettings;

/// Moves and turns a kit character from its input, by the steer mode of its settings.
class IVexCharacterMovementController {
public:
    virtual ~IVexCharacterMovementController() = default;

    /// The animation controller told about movement, or null.
    virtual IVexCharacterAnimationController* AnimationController() = 0;
    /// Sets the animation controller.
    virtual void SetAnimationController(IVexCharacterAnimationController* value) = 0;
    /// The input read by Move(), or null.
    virtual IVexCharacterInputController* InputController() = 0;
    /// Sets the input.
    virtual void SetInputController(IVexCharacterInputController* value) = 0;
    /// The movement settings, or null.
    virtual VexCharacterMovementSettings* Settings() = 0;
    /// Sets the movement settings.
    virtual void SetSettings(VexCharacterMovementSettings* value) = 0;
    /// One frame of movement from the input, by the settings' steer mode.
    virtual void Move() = 0;
    /// One frame of movement turning by `horizontalAxisValue`.
    virtual void Move(float horizontalAxisValue) = 0;
    /// One frame of movement: run forward scaled by a non-zero vertical value, turn by the horizontal one.
    virtual void Move(float horizontalAxisValue, float verticalAxisValue) = 0;
};
