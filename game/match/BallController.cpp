/*
 * Runs a ball through its cycle of lying free, being held and flying. Pickup() and Throw() change
 * the state, PhysicsStep() freezes or slows the body to match it and ends the flight, and
 * OnContact() steers the bounces. `velocity` holds the last direction the ball gave itself, while
 * the body holds its real speed. A missing collider, body or model is logged once at creation, and
 * the later steps work around it.
 */
#include "game/match/BallController.h"

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Audio.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/tween/Tweens.h"
#include "game/foundation/KelRigidbodyExt.h"

ENGINE_REGISTER(BallController, "game.match") {
    Field("speed", &BallController::speed, 0.0f, 200.0f);
}

void BallController::OnCreate() {
    engine::GameObject* go = GetGameObject();
    coll = go->GetComponent<engine::Collider>();
    body = go->GetComponent<engine::Rigidbody>();
    if (!coll)
        engine::Log::Error("BallController on \"" + go->Name() + "\": the ball has no collider", this);
    if (!body)
        engine::Log::Error("BallController on \"" + go->Name() + "\": the ball has no Rigidbody", this);
    if (auto* model = go->GetComponentInChildren<engine::MeshRenderer>(true)) {
        modelObj = model->GetTransform();
        // The bounce effect measures its punch from this scale and returns to it, so it is read
        // before any punch has run.
        initialScale = modelObj->LocalScale();
    } else {
        engine::Log::Error("BallController on \"" + go->Name() +
                               "\": no MeshRenderer on the ball or below it, so it has no model to bounce",
                           this);
    }
}

void BallController::PhysicsStep() {
    if (!body)
        return;
    switch (state) {
        case BallState::ReadyToPickup:
            body->SetVelocity(body->Velocity() * slowDownFactor);
            break;
        case BallState::InHand:
            slowDownFactor = 0.999f;
            // Pickup() only changes the state; the body is locked here, on the next physics step
            // and on each one while the ball is held.
            KelRigidbodyExt::Lock(*body);
            KelRigidbodyExt::ResetVelocity(*body);
            break;
        case BallState::Fly:
            body->SetVelocity(body->Velocity() * slowDownFactor);
            // Thrown at 40, a ball slowed by this factor alone drops below 20 after about 693
            // steps. One thrown at 20 or less is free on its first step, as 20 * 0.999 = 19.98.
            if (body->Velocity().Magnitude() < kFlightSpeed)
                state = BallState::ReadyToPickup;
            break;
    }
}

bool BallController::Pickup(engine::Transform* character) {
    if (character == nullptr || state == BallState::InHand)
        return false;
    // `throwCounter` starts at 0, so pickups are also refused during the first half second after
    // the level load.
    if (engine::Time::TimeSinceLevelLoad() - throwCounter < kPickupDelay)
        return false;
    // Ownership is given only after the checks above have passed, so a refused attempt does not
    // claim the ball.
    if (!pickupCharacter)
        pickupCharacter = character;
    if (pickupCharacter.Get() != character)
        return false;
    state = BallState::InHand;
    // Keeps the held ball from colliding with its holder; Throw() turns the contact back on after
    // a delay.
    if (engine::Collider* own = OwnerCollider(); own != nullptr && coll)
        engine::Physics::IgnoreCollision(*coll, *own, true);
    return true;
}

void BallController::Throw(engine::Vector3 direction) {
    state = BallState::Fly;
    // `direction` is not normalized here: a vector of length 2 would double the throw speed.
    velocity = direction * speed;
    if (body) {
        // Lifts the lock that PhysicsStep() put on the held ball, so that it can move with the new
        // velocity.
        body->constraints = engine::RigidbodyConstraints::None;
        body->SetVelocity(velocity);
    }
    // The thrower's own collider must not catch the ball on its way out of the hand.
    engine::Ref<engine::Collider> ball = coll;
    engine::Ref<engine::Transform> owner = pickupCharacter;
    // The callback holds references of its own and checks them when it runs, as the ball or its
    // owner may be gone by then.
    engine::Tweens::DelayedCall(kOwnerContactDelay, [ball, owner] {
        if (!ball || !owner)
            return;
        if (auto* own = owner->GetGameObject()->GetComponent<engine::Collider>())
            engine::Physics::IgnoreCollision(*ball, *own, false);
    }).SetLink(engine::Ref<engine::Object>(GetGameObject()));
    // Starts the pickup delay. From 0.1 to 0.5 seconds after the throw the ball can bounce off its
    // owner but not be picked up.
    throwCounter = engine::Time::TimeSinceLevelLoad();
}

void BallController::ReturnTo(engine::Vector3 position) {
    if (state == BallState::InHand)
        return;
    // Leaving Fly makes OnContact() ignore later touches. `throwCounter` is not reset, so a ball
    // returned just after a throw still waits out its pickup delay.
    state = BallState::ReadyToPickup;
    velocity = engine::Vector3::Zero();
    GetTransform()->SetPosition(position);
    if (body)
        KelRigidbodyExt::ResetVelocity(*body);
}

void BallController::OnContact(const engine::Collision& collision) {
    if (state != BallState::Fly || !body)
        return;
    engine::Vector3 n = collision.GetContact(0).normal;
    // With a flat normal, the bounce mirrors only the horizontal part of the flight and adds no
    // lift from a sloped contact.
    n.y = 0.0f;
    n = n.Normalized();
    // Direction comes from the stored velocity and speed from the body. With velocity (30, 0, 40),
    // normal (-1, 0, 0) and a body speed of 45, the direction (0.6, 0, 0.8) becomes (-0.6, 0, 0.8)
    // and the new velocity (-27, 0, 36).
    const engine::Vector3 d = engine::Vector3::Reflect(velocity.Normalized(), n);
    const float s = body->Velocity().Magnitude();
    velocity = d * s;
    body->SetVelocity(velocity);
    // Volume grows with speed: half at 20, full from 40 up.
    engine::Audio::Play(engine::SoundEffect::Bounce, GetTransform()->Position(), engine::Mathf::Clamp01(s / 40.0f));
    if (collision.gameObject && collision.gameObject->CompareTag("Character") && state == BallState::Fly)
        PlayBounce(collision);
}

void BallController::PlayBounce(const engine::Collision& collision) {
    if (!modelObj)
        return;
    // Hitting its owner punches the model evenly along its own scale; hitting another character
    // stretches it along the flight direction, which is already the one after the bounce.
    const engine::Vector3 punch = collision.transform.Get() == pickupCharacter.Get()
                                      ? initialScale * 0.8f
                                      : velocity.Normalized() * (initialScale.Magnitude() * 0.8f);
    engine::Ref<engine::Transform> model = modelObj;
    const engine::Vector3 scale = initialScale;
    // Runs on completion and on kill, so a punch cut short does not leave the model deformed, and
    // overlapping punches cannot make a distorted scale permanent.
    auto restore = [model, scale] {
        if (model)
            model->SetLocalScale(scale);
    };
    engine::Tweens::PunchScale(modelObj, punch, 0.2f, 1, 1.0f)
        .OnComplete(restore)
        .OnKill(restore)
        .SetLink(engine::Ref<engine::Object>(GetGameObject()));
}

engine::Collider* BallController::OwnerCollider() const {
    return pickupCharacter ? pickupCharacter->GetGameObject()->GetComponent<engine::Collider>() : nullptr;
}
