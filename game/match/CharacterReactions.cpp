/*
 * Plays out what a body shows when hit: the stun stars, the hit animation, the published events
 * and the timer that ends the stun. A body makes its stars once with MakeStunStars, passes them to
 * Stun when a hit stuns it, and calls StopStunStars when the timer's callback runs. No state is
 * kept here, so the caller holds the effect and decides which hits count.
 */
#include "game/match/CharacterReactions.h"

#include <string>

#include "engine/animation/Animator.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/tween/Tweens.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/KelMessageBus.h"

namespace CharacterReactions {
namespace {

constexpr const char* kStunStarsPath = "Prefabs/Particles/StunStars";

// Evaluating the spin costs as much as a character's own animation, and the stars are invisible between stuns.
void SetSpinning(engine::GameObject& stars, bool on) {
    if (auto* spin = stars.GetComponent<engine::Animator>())
        spin->SetEnabled(on);
}

}  // namespace

engine::ParticleSystem* MakeStunStars(engine::Component& body, const char* bodyType) {
    const std::string who = std::string(bodyType) + " on \"" + body.GetGameObject()->Name() + "\"";
    auto* stars = engine::Resources::Load<engine::GameObject>(kStunStarsPath);
    if (stars == nullptr) {
        engine::Log::Error(who + ": the stun effect \"" + kStunStarsPath + "\" could not be loaded; hits show no stars",
                           &body);
        return nullptr;
    }
    engine::GameObject* effect = engine::Instantiate(stars, body.GetTransform(), false);
    // A failed instantiation ends in the same error and null as a prefab without particles; Stun
    // accepts that null and shows no stars.
    engine::ParticleSystem* particles = effect != nullptr ? effect->GetComponent<engine::ParticleSystem>() : nullptr;
    if (particles == nullptr)
        engine::Log::Error(who + ": \"" + kStunStarsPath + "\" has no ParticleSystem on its root", &body);
    if (auto* spin = effect != nullptr ? effect->GetComponent<engine::Animator>() : nullptr) {
        spin->Evaluate(0.0f);  // binds its bones now, not at the first stun in the middle of play
        spin->SetEnabled(false);
    }
    return particles;
}

void StopStunStars(engine::ParticleSystem& stars) {
    // Clears the live particles too, so none outlast the stun.
    stars.Stop(true, engine::ParticleSystemStopBehavior::StopEmittingAndClear);
    SetSpinning(*stars.GetGameObject(), false);
}

void PublishDeath(engine::Transform* character) {
    EventManager::OnCharacterDeath death;
    death.Character = character;
    KelMessageBus::Publish(death);
}

// Each call starts its own timer, so the caller must refuse hits while a stun runs, as
// BodyController does.
void Stun(engine::Component& body, int health, engine::Animator* animator, std::int32_t hitTrigger,
          engine::ParticleSystem* stars, float stunDuration, engine::TweenCallback getUp) {
    EventManager::OnCharacterTakeDamage hurt;
    hurt.Character = body.GetTransform();
    hurt.Health = health;
    KelMessageBus::Publish(hurt);
    if (animator)
        animator->SetTrigger(hitTrigger);
    if (stars) {
        // The spin is off between stuns, so it has to be switched on along with the particles.
        SetSpinning(*stars->GetGameObject(), true);
        stars->Play();
    }
    engine::Tweens::DelayedCall(stunDuration, std::move(getUp))
        .SetLink(engine::Ref<engine::Object>(body.GetGameObject()));
}

}  // namespace CharacterReactions
