#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "game/kit/character/IVexCharacterAnimationController.h"
#include "game/kit/character/KelCollaboratorLookup.h"
#include "game/kit/character/VexCharacterAnimationParameterSettings.h"

/// Sets a kit character's animation parameters: the move-speed float and six triggers named by its parameter
/// settings. Once a death animation was played the character counts as dead for the rest of its life.
///
/// Without an animation controller (on its object or below) or without parameter settings it warns once and
/// does nothing; the death flag still follows the play calls.
class VexCharacterAnimationController : public engine::Component, public IVexCharacterAnimationController {
    ENGINE_TYPE(VexCharacterAnimationController, engine::Component)
public:
    engine::Animator* Animator() override;
    void SetAnimator(engine::Animator* value) override { anim = value; }
    bool IsDeath() const override { return isDeath; }
    void SetIsDeath(bool value) override { isDeath = value; }
    VexCharacterAnimationParameterSettings* ParameterSettings() override;
    void SetParameterSettings(VexCharacterAnimationParameterSettings* value) override { parameterSettings = value; }
    void Initialize() override;
    void Move(float value) override;
    void PlayDeathBackwardAnimation() override;
    void PlayDeathForwardAnimation() override;
    void PlayFightIdleAnimation() override;
    void PlayIdleAnimation() override;
    void PlayJumpAnimation() override;
    void PlayJoyfulJumpAnimation() override;
    void StopMovement() override;

private:
    // The animator and initialised settings when both are there, else false (after one warning each).
    bool Ready(engine::Animator*& outAnimator, const VexCharacterAnimationParameterSettings*& outSettings);
    void SetTrigger(std::int32_t (VexCharacterAnimationParameterSettings::*hash)() const);

    engine::Ref<engine::Animator> anim;
    engine::Ref<VexCharacterAnimationParameterSettings> parameterSettings;
    bool isDeath = false;
    KelCollaboratorLookup<engine::Animator> animLookup;
    bool settingsWarned = false;
};
