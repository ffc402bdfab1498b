/*
 * Turns a steering direction into rigid-body motion and takes hits through stun to recovery or
 * death. Update refreshes the ground check and the wall probe, and PhysicsStep reads their results
 * to set the velocity or halt the body. TakeDamage suspends movement and hands the stun to
 * CharacterReactions, whose timer calls back into EndStun to restore it. OnCreate has to run
 * first, since it finds the components the rest works on.
 */
#include "game/match/BodyController.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/DebugOverlay.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/tween/Tweens.h"
#include "game/foundation/KelRigidbodyExt.h"
#include "game/match/CharacterReactions.h"

ENGINE_REGISTER(BodyController, "game.match") {
    Field("maxHealth", &BodyController::maxHealth, 0, 100);
    Field("speed", &BodyController::speed, 0.0f, 10000.0f);
    Field("rotationSpeed", &BodyController::rotationSpeed, 0.0f, 1000.0f);
    Field("stunDuration", &BodyController::stunDuration, 0.0f, 60.0f);
}

BodyController::BodyController()
    : hash_Velocity(engine::NameHash("Velocity")),
      hash_Hit(engine::NameHash("Hit")),
      hash_GetUp(engine::NameHash("GetUp")),
      hash_Death(engine::NameHash("Death")) {}

void BodyController::OnCreate() {
    engine::GameObject* go = GetGameObject();
    body = go->GetComponent<engine::Rigidbody>();
    capsuleCollider = go->GetComponent<engine::CapsuleCollider>();
    animator = go->GetComponentInChildren<engine::Animator>(true);
    if (!body)
        engine::Log::Error("BodyController on \"" + go->Name() + "\": the character has no Rigidbody", this);
    if (!capsuleCollider)
        engine::Log::Error("BodyController on \"" + go->Name() + "\": the character has no CapsuleCollider", this);
    if (!animator)
        engine::Log::Error("BodyController on \"" + go->Name() + "\": the character has no Animator", this);
    wallLayer = engine::LayerMask::GetMask({"Wall"});
    stunParticle = CharacterReactions::MakeStunStars(*this, "BodyController");
    currentHealth = maxHealth;
}

void BodyController::Update() {
    if (capsuleCollider) {
        const engine::Bounds b = capsuleCollider->Bounds();
        // The test's axis ends 0.1 below the collider's bounds: a half height of 1 gives 1.1 under
        // the centre. Its radius is only 0.6 of the collider's, so a wall touching the side does
        // not count as ground.
        isGrounded = engine::Physics::CheckCapsule(
            b.Center(), b.Center() + engine::Vector3::Down() * (b.Extents().y + 0.1f), capsuleCollider->radius * 0.6f);
    }
    // A zero direction gives no ray to cast, so movementActivate keeps its last value while
    // nothing steers the body.
    if (!(direction == engine::Vector3::Zero()))
        movementActivate = !Probe(direction, hitInfo);
    if (animator && body)
        animator->SetFloat(hash_Velocity, body->Velocity().Magnitude());
}

bool BodyController::Probe(engine::Vector3 along, engine::RaycastHit& outHit) const {
    const float height = capsuleCollider ? capsuleCollider->height : 0.0f;
    const engine::Vector3 chest = GetTransform()->Position() + engine::Vector3::Up() * (height * 0.5f);
    return engine::Physics::Raycast(chest, along.Normalized(), outHit, kWallProbeDistance, wallLayer.value);
}

bool BodyController::WallAhead(engine::Vector3 along) const {
    if (along == engine::Vector3::Zero())
        return false;
    engine::RaycastHit hit;
    return Probe(along, hit);
}

void BodyController::PhysicsStep() {
    if (!isGrounded || !active || !body)
        return;
    const float dt = engine::Time::DeltaTime();
    // The stun needs its own test: Update keeps probing while it runs and may set movementActivate
    // back to true.
    if (movementActivate && !stunned) {
        if (direction == engine::Vector3::Zero()) {
            // Unsteered, the body loses a fraction dt of its velocity per step, 2% at a step of
            // 0.02, so it slows gradually instead of stopping dead.
            body->SetVelocity(
                engine::Vector3::Lerp(body->Velocity(), engine::Vector3::Zero(), engine::Mathf::Clamp01(dt)));
            body->SetAngularVelocity(engine::Vector3::Zero());
        } else {
            // With mass 1, a step of 0.02, speed 500 and a direction of length 1 this gives 10
            // units per second.
            body->SetVelocity(direction * body->mass * dt * speed);
            const engine::Quaternion look = engine::Quaternion::LookRotation(direction, engine::Vector3::Up());
            // At rotationSpeed 15 and a step of 0.02 the factor is 0.3, so each step closes 30% of
            // the angle still left.
            GetTransform()->SetRotation(engine::Quaternion::Slerp(body->Rotation(), look, rotationSpeed * dt));
        }
    } else {
        body->SetVelocity(engine::Vector3::Zero());
    }
}

void BodyController::Move(engine::Vector3 newDirection) {
    direction = newDirection;
}

void BodyController::Activate() {
    active = true;
    GetTransform()->SetRotation(engine::Quaternion::Identity());
}

void BodyController::Deactivate() {
    active = false;
}

// Leaves the body active even if it was inactive before the call.
void BodyController::Teleport(engine::Vector3 position) {
    Deactivate();
    GetTransform()->SetPosition(position);
    if (body)
        KelRigidbodyExt::ResetVelocity(*body);
    Activate();
}

void BodyController::TakeDamage(int damage) {
    // Refusing hits during a stun keeps at most one stun timer pending, and none when the body
    // dies, so no late EndStun follows a death.
    if (stunned || dead)
        return;
    // The floor at 0 lets the equality test below catch overkill: 2 health less 5 damage gives 0,
    // not -3.
    currentHealth = std::max(currentHealth - damage, 0);
    if (body) {
        KelRigidbodyExt::ResetVelocity(*body);
        KelRigidbodyExt::Lock(*body);
    }
    movementActivate = false;
    if (currentHealth == 0) {
        dead = true;
        CharacterReactions::PublishDeath(GetTransform());
        Deactivate();
        if (animator)
            animator->SetTrigger(hash_Death);
        return;
    }
    // The callback may come due after the body is destroyed, so it holds a Ref and tests it before
    // use.
    engine::Ref<BodyController> self = this;
    CharacterReactions::Stun(*this, currentHealth, animator.Get(), hash_Hit, stunParticle.Get(), stunDuration, [self] {
        if (self)
            self->EndStun();
    });
    stunned = true;
}

void BodyController::EndStun() {
    stunned = false;
    if (stunParticle)
        CharacterReactions::StopStunStars(*stunParticle);
    if (animator)
        animator->SetTrigger(hash_GetUp);
    movementActivate = true;
    // Assigns the whole set anew, replacing the lock put on by the hit and leaving X and Z free to
    // move.
    if (body)
        body->constraints =
            engine::RigidbodyConstraints::FreezePositionY | engine::RigidbodyConstraints::FreezeRotation;
}

void BodyController::MoveTo(engine::Vector3 position) {
    engine::Tweens::Move(GetTransform(), position, 1.0f);
}

void BodyController::RotateTo(engine::Quaternion rotation) {
    if (body)
        body->SetAngularVelocity(engine::Vector3::Zero());
    engine::Tweens::Rotate(GetTransform(), rotation, 1.0f);
}

void BodyController::OnDebugOverlay() {
    for (std::size_t i = 0; i < hitColliders.size(); ++i) {
        if (engine::Collider* c = hitColliders[i].Get()) {
            const float distance = engine::Vector3::Distance(GetTransform()->Position(), c->GetTransform()->Position());
            engine::DebugOverlay::Labelf("%d:%s, distance to: %.2f", static_cast<int>(i),
                                         c->GetGameObject()->Name().c_str(), distance);
        }
    }
}

void BodyController::OnDebugDraw() {
    if (!engine::DebugDraw::Active())
        return;
    const engine::Vector3 p = GetTransform()->Position();
    if (!(direction == engine::Vector3::Zero()) && body) {
        engine::DebugDraw::Ray(p, direction, engine::Color(1, 0, 0, 1));
        // Only the velocity's heading is drawn, at length 1, while the steering ray above keeps
        // its own length.
        engine::DebugDraw::Ray(p, body->Velocity().Normalized(), engine::Color(0, 1, 0, 1));
    }
    if (capsuleCollider) {
        const engine::Vector3 from = p + direction.Normalized() * 2.0f + engine::Vector3::Up();
        engine::DebugDraw::Ray(from, engine::Vector3::Down() * capsuleCollider->height, engine::Color(0, 1, 0, 1));
    }
}
