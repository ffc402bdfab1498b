/*
 * Turns the seven parameter names into the integer hashes that the animation controller passes to
 * the animator. The names are reflected fields with defaults, while the hashes are derived from
 * them and are not registered. Initialize() has to run before a hash getter is used, since until
 * then each returns 0.
 */
#include "game/kit/character/VexCharacterAnimationParameterSettings.h"

#include "engine/animation/Animator.h"
#include "game/foundation/KelCustomAssetLoader.h"

ENGINE_REGISTER(VexCharacterAnimationParameterSettings, "game.kit") {
    Field("idleParameterName", &VexCharacterAnimationParameterSettings::idleParameterName);
    Field("deathBackwardParameterName", &VexCharacterAnimationParameterSettings::deathBackwardParameterName);
    Field("deathForwardParameterName", &VexCharacterAnimationParameterSettings::deathForwardParameterName);
    Field("fightIdleParameterName", &VexCharacterAnimationParameterSettings::fightIdleParameterName);
    Field("jumpParameterName", &VexCharacterAnimationParameterSettings::jumpParameterName);
    Field("joyfulJumpParameterName", &VexCharacterAnimationParameterSettings::joyfulJumpParameterName);
    Field("moveSpeedParameterName", &VexCharacterAnimationParameterSettings::moveSpeedParameterName);
}

// At start-up, so that the asset check can read the settings files too.
[[maybe_unused]] static const bool animationParameterSettingsLoaderRegistered =
    (KelCustomAssetLoader::Register<VexCharacterAnimationParameterSettings>(), true);

// Recomputes all seven hashes on every call, so calling it again is harmless. A name changed after
// a call takes effect only at the next one, because IsInitialized() stays true and first-use
// checks then skip the work.
void VexCharacterAnimationParameterSettings::Initialize() {
    idleParameterHashId = engine::Animator::StringToHash(idleParameterName);
    deathBackwardParameterHashId = engine::Animator::StringToHash(deathBackwardParameterName);
    deathForwardParameterHashId = engine::Animator::StringToHash(deathForwardParameterName);
    fightIdleParameterHashId = engine::Animator::StringToHash(fightIdleParameterName);
    jumpParameterHashId = engine::Animator::StringToHash(jumpParameterName);
    joyfulJumpParameterHashId = engine::Animator::StringToHash(joyfulJumpParameterName);
    moveSpeedParameterHashId = engine::Animator::StringToHash(moveSpeedParameterName);
    initialized = true;
}
