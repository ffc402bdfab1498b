#pragma once

// What the player's body and the opponents' bodies do alike: the stun stars they carry, and what a hit that
// lands publishes and shows.

#include <cstdint>

#include "engine/tween/TweenCallback.h"

namespace engine {
class Animator;
class Component;
class ParticleSystem;
class Transform;
}  // namespace engine

namespace CharacterReactions {

/// Makes the stun stars ("Prefabs/Particles/StunStars") under `body`'s object and returns their particle
/// system, or null after logging why (the resource is missing or has no particle system on its root). An
/// animator on the stars (their spin) runs only while they show.
engine::ParticleSystem* MakeStunStars(engine::Component& body, const char* bodyType);

/// Stops the stun stars and clears them, and their spin with them.
void StopStunStars(engine::ParticleSystem& stars);

/// Publishes OnCharacterDeath for `character`.
void PublishDeath(engine::Transform* character);

/// Publishes OnCharacterTakeDamage with the health left, sets the hit trigger, plays the stun stars and calls
/// `getUp` once `stunDuration` has passed on the tween clock; the call dies with `body`'s object.
void Stun(engine::Component& body, int health, engine::Animator* animator, std::int32_t hitTrigger,
          engine::ParticleSystem* stars, float stunDuration, engine::TweenCallback getUp);

}  // namespace CharacterReactions
