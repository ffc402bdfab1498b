#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "engine/animation/Animator.h"
#include "engine/core/Ref.h"
#include "engine/effects/LineRenderer.h"
#include "engine/math/Vector3.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ProjectSettings.h"
#include "game/match/BallController.h"

/// Lets a character (the player or an opponent) pick up, carry, aim and throw its ball.
///
/// The held ball sits on a hand anchor, "BallParent", one unit ahead of the midpoint between the rig's hands, or
/// just short of a wall (or block) that stands between the character's body and that point.
/// While a ball is held the predicted path is shown on the character's line renderer, if it has one. A throw
/// has two stages: ThrowBall() starts the throw animation, and the animation's "Released" event, at the moment
/// of release, detaches the ball and launches it along the character's facing.
///
/// A thrower keeps the first ball it ever picked up as its own. Once it has one it leaves every other ball
/// alone, so a ball it bumps into stays free and its own ball is never pulled back into its hands from afar.
/// A ball is picked up when its contact with the character begins, and the own ball also while it lies
/// against the character, so one refused at first (just thrown) is taken once it may be.
class BallThrower : public engine::Component {
    ENGINE_TYPE(BallThrower, engine::Component)
public:
    /// How far apart the own ball and the body may be and still count as touching, for a late pickup.
    static constexpr float kTouchSlack = 0.01f;
    /// Physics steps the own ball must have lain against the body before it is taken without a new contact.
    static constexpr int kLatePickupSteps = 3;
    /// Gap left between a ball held or released short of a wall and that wall.
    static constexpr float kReleaseClearance = 0.02f;
    /// Total length of the predicted path.
    static constexpr float kTrajectoryLength = 25.0f;
    /// Most points of the predicted path (a path between walls that keep reflecting it is cut here).
    static constexpr int kMaxTrajectoryPoints = 16;

    /// True from ThrowBall() until the animation releases the ball.
    bool Throwing() const { return throwing; }
    /// True while a ball is held.
    bool HaveBall() const { return holdingBall; }
    /// The thrower's own ball (the first it picked up), or null.
    BallController* Ball() const { return ballController.Get(); }
    /// The hand anchor the held ball is parented to.
    engine::GameObject* BallParent() const { return ballParentObject.Get(); }

    /// Starts the throw animation when a ball is held and no throw is under way.
    void ThrowBall();
    /// Completes the throw at the animation's release moment: the ball leaves the hand along the facing. A hand
    /// that reaches into a wall (a thrower standing against it) lets go on the body's side of that wall instead.
    void Released();
    /// The predicted path from the chest along the facing, reflected at walls, 25 units in all. The points
    /// stay valid until the next call.
    std::span<const engine::Vector3> BallTrajectory();

protected:
    void OnCreate() override;
    void Update() override;
    /// Picks up the own ball when it lies against the body after a refused pickup (see the comment inside).
    void PhysicsStep() override;
    void OnDebugDraw() override;
    /// Picks up a touched ball.
    void OnContact(const engine::Collision& collision) override;
    /// Answers the throw animation's "Released" event.
    bool ReceiveMessage(std::string_view method, const engine::MessageArg& arg) override;

private:
    engine::Vector3 ChestPoint() const;
    bool Touches(const BallController& ball) const;
    void Hold(BallController& ball);
    engine::Vector3 ShortOfWalls(engine::Vector3 hand, const BallController& ball) const;

    engine::Ref<BallController> ballController;
    engine::Ref<engine::GameObject> ballParentObject;
    engine::Ref<engine::LineRenderer> lineRenderer;
    std::array<engine::Ref<engine::Transform>, 2> hands;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::CapsuleCollider> coll;
    bool throwing = false;
    bool holdingBall = false;
    engine::LayerMask wallLayer;
    std::int32_t hash_haveBall = engine::NameHash("HaveBall");
    std::int32_t hash_Throw = engine::NameHash("Throw");

    std::array<engine::Vector3, kMaxTrajectoryPoints> trajectory{};
    int trajectoryCount = 0;
    int touchingSteps = 0;
};
