#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "game/match/BallState.h"

/// A ball of the arena: its state, its owner and its motion.
///
/// Held, it is frozen and carried by the holder's hand anchor. Thrown, it flies straight at `speed`, loses a
/// thousandth of its speed every physics step, bounces off obstacles by mirroring its flight direction at the
/// obstacle's horizontal normal, and is free again once slower than 20 units per second. (The ball prefab's
/// rigid-body drag slows it as well: the court's floor has no grip on a ball, and without the drag a missed
/// throw stays fast for eight seconds and rolls on for a minute.) The first character
/// that picks it up owns it for the rest of the level: only that character can pick it up again, and every
/// score it makes is that character's. The ball deals no damage itself; characters judge hits from the contact.
class BallController : public engine::Component {
    ENGINE_TYPE(BallController, engine::Component)
public:
    /// Below this speed a flying ball is free to pick up again.
    static constexpr float kFlightSpeed = 20.0f;
    /// Seconds after a throw during which nobody can pick the ball up.
    static constexpr float kPickupDelay = 0.5f;
    /// Seconds after a throw before the ball touches its thrower again.
    static constexpr float kOwnerContactDelay = 0.1f;

    /// The current state.
    BallState State() const { return state; }
    /// The owner (the first character that picked the ball up), or null.
    engine::Transform* Owner() const { return pickupCharacter.Get(); }
    /// The flight velocity the ball last gave itself (at the throw or the last bounce).
    engine::Vector3 Velocity() const { return velocity; }
    /// The speed of a throw of this ball.
    float Speed() const { return speed; }

    /// Takes the ball into `character`'s hands; false when it is held, was thrown less than half a second ago,
    /// or belongs to someone else. The first successful pickup makes `character` the owner.
    virtual bool Pickup(engine::Transform* character);
    /// Launches the ball along `direction` (unit length) at `speed`.
    virtual void Throw(engine::Vector3 direction);
    /// Puts a ball that is not held at rest at `position`, free to pick up; its owner stays its owner. A held
    /// ball is left where it is.
    void ReturnTo(engine::Vector3 position);

protected:
    void OnCreate() override;
    void PhysicsStep() override;
    void OnContact(const engine::Collision& collision) override;

private:
    friend struct engine::TypeBuilder<BallController>;

    void PlayBounce(const engine::Collision& collision);
    engine::Collider* OwnerCollider() const;

    float speed = 10.0f;
    engine::Ref<engine::Collider> coll;
    engine::Ref<engine::Rigidbody> body;
    BallState state = BallState::ReadyToPickup;
    engine::Vector3 velocity;
    engine::Ref<engine::Transform> pickupCharacter;
    engine::Vector3 initialScale = engine::Vector3::One();
    engine::Ref<engine::Transform> modelObj;
    float throwCounter = 0.0f;
    float slowDownFactor = 0.999f;
};
