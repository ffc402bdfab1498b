#pragma once

#include <array>
#include <cstdint>

#include "engine/animation/Animator.h"
#include "engine/core/Ref.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"
#include "engine/scene/ProjectSettings.h"
#include "game/match/IController.h"

/// The player's body: a rigid body with a capsule, pushed by velocity along the steering direction, turning
/// smoothly towards it and stopping in front of walls.
///
/// A hit costs health and, while health is left, freezes the body with stun stars for `stunDuration` seconds of
/// real time before it gets up again; the hit that takes the last health kills it. A hit during a stun and every
/// hit after death change nothing, so OnCharacterDeath is published once. The wall probe only stops movement:
/// it never changes how a hit is taken.
///
/// The velocity is direction x mass x physics step x `speed`, so `speed` is in the hundreds for a usable pace.
class BodyController : public engine::Component, public IController {
    ENGINE_TYPE(BodyController, engine::Component)
public:
    /// Reach of the wall probe ahead of the body.
    static constexpr float kWallProbeDistance = 3.0f;

    /// Computes the animation parameter hashes.
    BodyController();

    /// Remaining health.
    int CurrentHealth() const override { return currentHealth; }
    /// Whether the body moves (it does not before the level starts and after death).
    bool Active() const override { return active; }
    /// Result of the last ground check.
    bool IsGrounded() const override { return isGrounded; }
    /// Sets the steering direction (not normalised: its length scales the speed).
    void Move(engine::Vector3 newDirection) override;
    /// Lets the body move and turns it to face the world's forward axis.
    void Activate() override;
    /// Stops the body from moving.
    void Deactivate() override;
    /// Puts the body at `position`, at rest, facing forward.
    void Teleport(engine::Vector3 position) override;
    /// Applies a hit (see the class comment).
    void TakeDamage(int damage) final;
    /// Glides to `position` over one second.
    virtual void MoveTo(engine::Vector3 position);
    /// Turns to `rotation` over one second.
    virtual void RotateTo(engine::Quaternion rotation);

    /// True while a hit's stun runs.
    bool Stunned() const { return stunned; }
    /// False while a wall is in reach ahead and from a hit until its stun ends.
    bool MovementActivate() const { return movementActivate; }
    /// True once a hit took the last health.
    bool Dead() const { return dead; }
    /// The stun-stars effect, or null when its template is missing.
    engine::ParticleSystem* StunParticle() const { return stunParticle.Get(); }
    /// The steering direction last given.
    engine::Vector3 Direction() const { return direction; }
    /// Whether the wall probe would stop the body steered along `along` from where it stands now.
    bool WallAhead(engine::Vector3 along) const;

protected:
    void OnCreate() override;
    void Update() override;
    void OnDebugDraw() override;
    void OnDebugOverlay() override;
    void PhysicsStep() override;

    /// Sets the remaining health.
    void SetCurrentHealth(int value) { currentHealth = value; }
    /// Sets the ground check's result.
    void SetIsGrounded(bool value) { isGrounded = value; }

private:
    friend struct engine::TypeBuilder<BodyController>;

    void EndStun();
    /// The wall probe: a ray from the chest (half the capsule's height above the body's position) along `along`.
    bool Probe(engine::Vector3 along, engine::RaycastHit& outHit) const;

    int currentHealth = 0;
    bool isGrounded = false;
    int maxHealth = 3;
    float speed = 3.0f;
    float rotationSpeed = 15.0f;
    float stunDuration = 1.2f;
    engine::Ref<engine::Rigidbody> body;
    engine::Ref<engine::CapsuleCollider> capsuleCollider;
    engine::Vector3 direction;
    engine::Ref<engine::Animator> animator;
    engine::RaycastHit hitInfo;
    std::array<engine::Ref<engine::Collider>, 5> hitColliders;
    bool active = true;
    engine::Ref<engine::ParticleSystem> stunParticle;
    engine::LayerMask wallLayer;
    bool stunned = false;
    std::int32_t hash_Velocity;
    std::int32_t hash_Hit;
    std::int32_t hash_GetUp;
    std::int32_t hash_Death;
    bool movementActivate = true;
    bool dead = false;
};
