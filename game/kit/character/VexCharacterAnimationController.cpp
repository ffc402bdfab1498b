/*
 * Turns play calls into writes on an animator: a float for the move speed and a trigger for each
 * pose. Both kinds of write pass through Ready(), which finds the animator and the settings and
 * makes sure the name hashes exist. The play calls first set the speed to zero, then fire their
 * trigger. The death flag is kept here and does not depend on Ready(), so other code can read it
 * even when nothing can be played.
 */
#include "game/kit/character/VexCharacterAnimationController.h"

#include "engine/core/Log.h"

ENGINE_REGISTER(VexCharacterAnimationController, "game.kit") {
    Field("anim", &VexCharacterAnimationController::anim);
    Field("parameterSettings", &VexCharacterAnimationController::parameterSettings);
}

engine::Animator* VexCharacterAnimationController::Animator() {
    return animLookup.Resolve(anim, *this, "animation controller");
}

// The warning flag is not cleared again, so settings that are set and later lost give no second
// warning, unlike the animator lookup, which starts afresh after a find.
VexCharacterAnimationParameterSettings* VexCharacterAnimationController::ParameterSettings() {
    VexCharacterAnimationParameterSettings* settings = parameterSettings.Get();
    if (settings == nullptr && !settingsWarned) {
        settingsWarned = true;
        engine::Log::Warning(Name() + ": VexCharacterAnimationController has no parameterSettings; it plays nothing",
                             this);
    }
    return settings;
}

void VexCharacterAnimationController::Initialize() {
    if (VexCharacterAnimationParameterSettings* settings = ParameterSettings())
        settings->Initialize();
}

bool VexCharacterAnimationController::Ready(engine::Animator*& outAnimator,
                                            const VexCharacterAnimationParameterSettings*& outSettings) {
    // Both are fetched before either is tested, so a character lacking both gets both warnings
    // from one call. The outputs are written only when the result is true.
    VexCharacterAnimationParameterSettings* settings = ParameterSettings();
    engine::Animator* animator = Animator();
    if (settings == nullptr || animator == nullptr)
        return false;
    // Settings shared with a character whose root never started are initialised on first use.
    if (!settings->IsInitialized())
        settings->Initialize();
    outAnimator = animator;
    outSettings = settings;
    return true;
}

void VexCharacterAnimationController::Move(float value) {
    engine::Animator* animator = nullptr;
    const VexCharacterAnimationParameterSettings* settings = nullptr;
    if (Ready(animator, settings))
        animator->SetFloat(settings->MoveSpeedParameterHashId(), value);
}

void VexCharacterAnimationController::StopMovement() {
    Move(0.0f);
}

// Takes the getter rather than the hash itself, because the hash is 0 until Ready() has
// initialised the settings.
void VexCharacterAnimationController::SetTrigger(std::int32_t (VexCharacterAnimationParameterSettings::*hash)() const) {
    engine::Animator* animator = nullptr;
    const VexCharacterAnimationParameterSettings* settings = nullptr;
    if (Ready(animator, settings))
        animator->SetTrigger((settings->*hash)());
}

void VexCharacterAnimationController::PlayDeathBackwardAnimation() {
    // Set first and without any condition, so movement code that checks IsDeath() stops even if no
    // animation can play.
    SetIsDeath(true);
    StopMovement();
    SetTrigger(&VexCharacterAnimationParameterSettings::DeathBackwardParameterHashId);
}

void VexCharacterAnimationController::PlayDeathForwardAnimation() {
    SetIsDeath(true);
    StopMovement();
    SetTrigger(&VexCharacterAnimationParameterSettings::DeathForwardParameterHashId);
}

void VexCharacterAnimationController::PlayFightIdleAnimation() {
    StopMovement();
    SetTrigger(&VexCharacterAnimationParameterSettings::FightIdleParameterHashId);
}

void VexCharacterAnimationController::PlayIdleAnimation() {
    StopMovement();
    SetTrigger(&VexCharacterAnimationParameterSettings::IdleParameterHashId);
}

void VexCharacterAnimationController::PlayJumpAnimation() {
    StopMovement();
    SetTrigger(&VexCharacterAnimationParameterSettings::JumpParameterHashId);
}

void VexCharacterAnimationController::PlayJoyfulJumpAnimation() {
    StopMovement();
    SetTrigger(&VexCharacterAnimationParameterSettings::JoyfulJumpParameterHashId);
}
