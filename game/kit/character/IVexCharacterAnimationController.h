#pragma once

namespace engine {
class Animator;
}
class VexCharacterAnimationParameterSettings;

/// Plays a kit character's animations through named parameters of its animation controller.
class IVexCharacterAnimationController {
public:
    virtual ~IVexCharacterAnimationController() = default;

    /// The animation controller the parameters are set on, or null.
    virtual engine::Animator* Animator() = 0;
    /// Sets the animation controller.
    virtual void SetAnimator(engine::Animator* value) = 0;
    /// True once a death animation was played (never cleared).
    virtual bool IsDeath() const = 0;
    /// Sets the death flag.
    virtual void SetIsDeath(bool value) = 0;
    /// The parameter names and hashes, or null.
    virtual VexCharacterAnimationParameterSettings* ParameterSettings() = 0;
    /// Sets the parameter settings.
    virtual void SetParameterSettings(VexCharacterAnimationParameterSettings* value) = 0;
    /// Computes the parameter hashes.
    virtual void Initialize() = 0;
    /// Sets the move-speed parameter.
    virtual void Move(float value) = 0;
    /// Marks the character dead, stops it and plays the backward death.
    virtual void PlayDeathBackwardAnimation() = 0;
    /// Marks the character dead, stops it and plays the forward death.
    virtual void PlayDeathForwardAnimation() = 0;
    /// Stops the character and plays the fight idle.
    virtual void PlayFightIdleAnimation() = 0;
    /// Stops the character and plays the idle.
    virtual void PlayIdleAnimation() = 0;
    /// Stops the character and plays the jump.
    virtual void PlayJumpAnimation() = 0;
    /// Stops the character and plays the joyful jump.
    virtual void PlayJoyfulJumpAnimation() = 0;
    /// Sets the move-speed parameter to 0.
    virtual void StopMovement() = 0;
};
