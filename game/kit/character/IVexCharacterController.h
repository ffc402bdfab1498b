#pragma once

class IVexCharacterAnimationController;
class IVexCharacterInputController;
class IVexCharacterMovementController;

/// The root of a kit character: it knows the character's three collaborators.
class IVexCharacterController {
public:
    virtual ~IVexCharacterController() = default;

    /// The animation controller, or null.
    virtual IVexCharacterAnimationController* AnimationController() = 0;
    /// Sets the animation controller.
    virtual void SetAnimationController(IVexCharacterAnimationController* value) = 0;
    /// The input, or null.
    virtual IVexCharacterInputController* InputController() = 0;
    /// Sets the input.
    virtual void SetInputController(IVexCharacterInputController* value) = 0;
    /// The movement controller, or null.
    virtual IVexCharacterMovementController* MovementController() = 0;
    /// Sets the movement controller.
    virtual void SetMovementController(IVexCharacterMovementController* value) = 0;
};
