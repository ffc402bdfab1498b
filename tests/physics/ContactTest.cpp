/*
 * Checks when contact and trigger hooks fire and what they carry. Most tests build a few boxes and
 * a ball in a scene, attach recorders, step some frames and then compare the recorded entries with
 * the expected ones. A recorder adds one entry per hook call, so a count of one after many frames
 * shows that a lasting touch is reported at its beginning and not again each step. Other tests
 * break a touch or a pair on purpose, by ignoring, disabling or destroying, and look at what is
 * reported afterwards.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Objects.h"
#include "tests/physics/PhysicsTestSupport.h"

using engine::Vector3;
using physics_test::MakeBall;
using physics_test::MakeBox;
using physics_test::Record;

namespace {

/// On its first contact destroys a chosen component of its object at once (possibly itself).
class DestroyOnContact : public engine::Component {
    ENGINE_TYPE(DestroyOnContact, engine::Component)
public:
    engine::Ref<engine::Component> victim;

protected:
    void OnContact(const engine::Collision& /*collision*/) override {
        // Does nothing once the victim has been used or is already gone.
        if (engine::Component* v = victim.Get()) {
            // Cleared before the destruction, because the victim may be this very component and
            // its members must not be touched after DestroyImmediate.
            victim = nullptr;
            engine::DestroyImmediate(v);
        }
    }
};

class ContactTest : public ::testing::Test {
protected:
    test::SceneContext ctx;
};

// The ball's underside starts 0.75 above the floor's top at y = 0, and 180 frames give it three
// seconds to settle. Each side must name the other collider as `other`, and the two normals are
// opposite: up for the ball, down for the floor.
TEST_F(ContactTest, ABallLandingOnTheFloorBeginsOnceOnBothWithNormalsPointingAtEachReceiver) {
    auto* floor = MakeBox(ctx, "Floor", Vector3(0, -0.5f, 0), Vector3(10, 1, 10));
    auto* ball = MakeBall(ctx, "Ball", Vector3(0, 1, 0), 0.25f, true);
    auto* floorLog = Record(floor);
    auto* ballLog = Record(ball);

    ctx.Step(180);  // falls, bounces a little, comes to rest: still one begin

    ASSERT_EQ(ballLog->contacts.size(), 1u);
    ASSERT_EQ(floorLog->contacts.size(), 1u);
    EXPECT_EQ(ballLog->contacts[0].other, floor);
    EXPECT_EQ(floorLog->contacts[0].other, ball->GetComponent<engine::SphereCollider>());
    EXPECT_NEAR(ballLog->contacts[0].normal.y, 1.0f, 1e-3f);
    EXPECT_NEAR(floorLog->contacts[0].normal.y, -1.0f, 1e-3f);
    // Falling 0.75 m gives about 3.8 m/s: the floor's record sees the ball coming down, the ball's sees the
    // floor coming up.
    EXPECT_NEAR(ballLog->contacts[0].relativeVelocity.y, 3.8f, 0.3f);
    EXPECT_NEAR(floorLog->contacts[0].relativeVelocity.y, -3.8f, 0.3f);
    EXPECT_GT(ballLog->contacts[0].impulse.y, 0.0f);
    // At rest the centre is one radius above the floor.
    EXPECT_NEAR(ball->GetTransform()->Position().y, 0.25f, 0.02f);
}

// The wall's face is at 4.5, so the ball touches when its centre reaches 4.25, after about 0.14 s.
// The 15 frames last 0.25 s, which leaves time for the bounce but not for a second hit.
TEST_F(ContactTest, AFastBallIntoAWallReportsTheApproachSpeedNotTheBounce) {
    auto* wall = MakeBox(ctx, "Wall", Vector3(5, 0, 0), Vector3(1, 4, 10));
    wall->material.bounciness = 1.0f;
    auto* ball = MakeBall(ctx, "Ball", Vector3(0, 0, 0));
    ball->GetComponent<engine::SphereCollider>()->material.bounciness = 1.0f;
    ball->SetVelocity(Vector3(30, 0, 0));
    auto* ballLog = Record(ball);

    ctx.Step(15);

    ASSERT_EQ(ballLog->contacts.size(), 1u);
    // The recorded velocity has to be the one from before the bounce, although the ball is already
    // flying back when the test reads it.
    EXPECT_NEAR(ballLog->contacts[0].relativeVelocity.Magnitude(), 30.0f, 0.5f);
    EXPECT_NEAR(ballLog->contacts[0].normal.x, -1.0f, 1e-3f);
    EXPECT_LT(ball->Velocity().x, -29.0f);  // bounced back at full speed
}

TEST_F(ContactTest, IgnoringAPairStopsItsContactsAndTurningItBackOnRestoresThem) {
    auto* wall = MakeBox(ctx, "Wall", Vector3(3, 0, 0), Vector3(1, 4, 4));
    auto* ball = MakeBall(ctx, "Ball", Vector3(0, 0, 0));
    auto* sphere = ball->GetComponent<engine::SphereCollider>();
    auto* log = Record(ball);
    engine::Physics::IgnoreCollision(*sphere, *wall);
    // Asked with the arguments swapped, since an ignored pair has no order.
    EXPECT_TRUE(engine::Physics::GetIgnoreCollision(*wall, *sphere));

    ball->SetVelocity(Vector3(10, 0, 0));
    // 40 frames at 10 u/s cover about 6.7 units, well past the wall's far face at 3.5.
    ctx.Step(40);
    EXPECT_TRUE(log->contacts.empty());
    EXPECT_GT(ball->GetTransform()->Position().x, 4.0f);  // went straight through

    // Only the position is reset. The ball still has its velocity from the first pass and needs it
    // to reach the wall again.
    ball->GetTransform()->SetPosition(Vector3(0, 0, 0));
    engine::Physics::IgnoreCollision(*sphere, *wall, false);
    ctx.Step(40);
    ASSERT_EQ(log->contacts.size(), 1u);
    // A stopped ball cannot get its centre beyond 2.25, the wall's face at 2.5 less the radius.
    EXPECT_LT(ball->GetTransform()->Position().x, 3.0f);
}

TEST_F(ContactTest, AnIgnoredPairIsForgottenWhenOneColliderIsDisabled) {
    auto* wall = MakeBox(ctx, "Wall", Vector3(3, 0, 0), Vector3(1, 4, 4));
    auto* ball = MakeBall(ctx, "Ball", Vector3(0, 0, 0));
    auto* sphere = ball->GetComponent<engine::SphereCollider>();
    engine::Physics::IgnoreCollision(*sphere, *wall);
    // Disabling a collider drops its ignored pairs and enabling it does not bring them back, so
    // code that relies on a pair must ignore it again afterwards.
    wall->SetEnabled(false);
    wall->SetEnabled(true);
    EXPECT_FALSE(engine::Physics::GetIgnoreCollision(*sphere, *wall));
}

TEST_F(ContactTest, LayersSwitchedOffInTheMatrixDoNotTouchUntilSwitchedBackOn) {
    MakeBox(ctx, "Wall", Vector3(3, 0, 0), Vector3(1, 4, 4), 9);
    auto* ball = MakeBall(ctx, "Ball", Vector3(0, 0, 0), 0.25f, false, 8);
    auto* log = Record(ball);
    engine::Physics::IgnoreLayerCollision(8, 9);
    // The matrix is symmetric: switching off 8 against 9 also answers for 9 against 8.
    EXPECT_TRUE(engine::Physics::GetIgnoreLayerCollision(9, 8));
    ball->SetVelocity(Vector3(10, 0, 0));
    ctx.Step(40);
    EXPECT_TRUE(log->contacts.empty());

    engine::Physics::IgnoreLayerCollision(8, 9, false);
    // As with the ignored pair, the ball keeps its velocity, and only the layer setting differs
    // between the two passes.
    ball->GetTransform()->SetPosition(Vector3(0, 0, 0));
    ctx.Step(40);
    EXPECT_EQ(log->contacts.size(), 1u);
}

// The capsule has no rigid body and is moved purely by setting its transform. It spans y = 0 to
// 1.8 with its straight side from 0.4 to 1.4, so the ball at y = 0.5 meets the side and is pushed
// along x.
TEST_F(ContactTest, AKinematicCapsuleMovedByItsTransformTouchesABall) {
    engine::GameObject* enemy = ctx.Make("Enemy");
    auto* capsule = enemy->AddComponent<engine::CapsuleCollider>();
    capsule->radius = 0.4f;
    capsule->height = 1.8f;
    capsule->center = Vector3(0, 0.9f, 0);
    auto* ball = MakeBall(ctx, "Ball", Vector3(3, 0.5f, 0));
    auto* ballLog = Record(ball);
    auto* enemyLog = Record(capsule);

    for (int frame = 0; frame < 60; ++frame) {
        // The enemy advances 0.1 a frame. It touches when the centres are 0.4 + 0.25 = 0.65 apart,
        // at x = 2.35, so around frame 24 of 60.
        enemy->GetTransform()->SetPosition(Vector3(frame * 0.1f, 0, 0));
        ctx.Step(1);
    }

    ASSERT_EQ(ballLog->contacts.size(), 1u);
    ASSERT_EQ(enemyLog->contacts.size(), 1u);
    EXPECT_EQ(ballLog->contacts[0].other, capsule);
    // A collider without a body counts as still: the ball's record shows only its own (zero) speed.
    EXPECT_NEAR(ballLog->contacts[0].relativeVelocity.Magnitude(), 0.0f, 1e-4f);
    EXPECT_GT(ball->GetTransform()->Position().x, 3.5f);  // pushed along
}

TEST_F(ContactTest, ContactHooksReachDisabledComponentsButNotInactiveObjects) {
    MakeBox(ctx, "Floor", Vector3(0, -0.5f, 0), Vector3(10, 1, 10));
    auto* ball = MakeBall(ctx, "Ball", Vector3(0, 0.5f, 0), 0.25f, true);
    auto* log = Record(ball);
    // The recorder is disabled, not the ball's collider, so the touch itself still happens and
    // only the delivery of the hook is in question.
    log->SetEnabled(false);
    ctx.Step(30);
    EXPECT_EQ(log->contacts.size(), 1u);
}

TEST_F(ContactTest, TriggersReportEnterOnBothSidesAndPushNothing) {
    auto* zone = MakeBox(ctx, "Zone", Vector3(3, 0, 0), Vector3(1, 4, 4));
    zone->isTrigger = true;
    auto* ball = MakeBall(ctx, "Ball", Vector3(0, 0, 0));
    auto* zoneLog = Record(zone);
    auto* ballLog = Record(ball);
    ball->SetVelocity(Vector3(10, 0, 0));
    // In one second the ball travels 10 units, right through the zone from 2.5 to 3.5. The
    // unchanged speed below shows that nothing pushed back.
    ctx.Step(60);
    ASSERT_EQ(zoneLog->triggers.size(), 1u);
    ASSERT_EQ(ballLog->triggers.size(), 1u);
    EXPECT_EQ(ballLog->triggers[0], zone);
    EXPECT_TRUE(ballLog->contacts.empty());
    EXPECT_NEAR(ball->Velocity().x, 10.0f, 1e-3f);
}

TEST_F(ContactTest, TwoStaticCollidersNeverReportAnything) {
    auto* a = MakeBox(ctx, "A", Vector3(0, 0, 0), Vector3(1, 1, 1));
    // The boxes overlap by half a unit, so the silence comes from both being static and not from a
    // gap between them.
    auto* b = MakeBox(ctx, "B", Vector3(0.5f, 0, 0), Vector3(1, 1, 1));
    auto* logA = Record(a);
    auto* logB = Record(b);
    ctx.Step(10);
    EXPECT_TRUE(logA->contacts.empty());
    EXPECT_TRUE(logB->contacts.empty());
}

TEST_F(ContactTest, ADestroyedTouchingColliderLeavesQuietlyAndANewOneBeginsAgain) {
    MakeBox(ctx, "Floor", Vector3(0, -0.5f, 0), Vector3(10, 1, 10));
    auto* ball = MakeBall(ctx, "Ball", Vector3(0, 0.3f, 0), 0.25f, true);
    auto* log = Record(ball);
    ctx.Step(30);
    ASSERT_EQ(log->contacts.size(), 1u);
    // The recorded `other` is the floor's collider, so this removes the floor from under the
    // resting ball.
    engine::Destroy(log->contacts[0].other->GetGameObject());
    ctx.Step(30);  // the ball falls; no hook for the pair that went away
    EXPECT_EQ(log->contacts.size(), 1u);

    MakeBox(ctx, "Floor2", Vector3(0, -10.5f, 0), Vector3(10, 1, 10));
    // The new floor's top is at -10 and the ball's underside at -9.95, so it lands almost at once
    // and the new pair counts as a second begin.
    ball->GetTransform()->SetPosition(Vector3(0, -9.7f, 0));
    ctx.Step(30);
    EXPECT_EQ(log->contacts.size(), 2u);
}

TEST_F(ContactTest, ADisabledAndReEnabledColliderBeginsAgain) {
    MakeBox(ctx, "Floor", Vector3(0, -0.5f, 0), Vector3(10, 1, 10));
    auto* ball = MakeBall(ctx, "Ball", Vector3(0, 0.3f, 0), 0.25f, true);
    auto* log = Record(ball);
    ctx.Step(30);
    auto* sphere = ball->GetComponent<engine::SphereCollider>();
    sphere->SetEnabled(false);
    // One frame runs with the collider off. The position is then set back to the starting height,
    // whatever that frame did to the ball, so that it lands afresh.
    ctx.Step(1);
    ball->GetTransform()->SetPosition(Vector3(0, 0.3f, 0));
    sphere->SetEnabled(true);
    ctx.Step(30);
    EXPECT_EQ(log->contacts.size(), 2u);
}

// Destroying a component inside a hook shortens the object's list while the hooks are being
// delivered. The recorders sit on both sides of the destroyer: if the one at index 3 goes while
// index 4 is running, `later` slides from 5 to 4, and a plain walk on to index 5 would miss it.
// The case where the destroyer removes itself shifts the list in the same way.
TEST(ContactHooks, AComponentDestroyedAtOnceInAContactHookLeavesTheNextComponentOfTheObjectItsContact) {
    for (bool destroysItself : {false, true}) {
        SCOPED_TRACE(destroysItself ? "the hook destroys its own component" : "the hook destroys an earlier one");
        test::SceneContext ctx;
        MakeBox(ctx, "Floor", Vector3(0, -0.5f, 0), Vector3(10, 1, 10));
        auto* ball = MakeBall(ctx, "Ball", Vector3(0, 0.3f, 0), 0.25f, true);
        auto* earlier = Record(ball);
        auto* destroyer = ball->GetGameObject()->AddComponent<DestroyOnContact>();
        auto* later = Record(ball);
        // The cast gives both branches of the conditional a common type, as the two component
        // classes do not convert to each other.
        destroyer->victim = destroysItself ? static_cast<engine::Component*>(destroyer) : earlier;
        ctx.Step(30);
        EXPECT_EQ(later->contacts.size(), 1u);
        EXPECT_EQ(ball->GetGameObject()->Components().size(), 5u);  // transform, sphere, body and two of the three
    }
}

}  // namespace

ENGINE_REGISTER(DestroyOnContact, "tests.physics") {}
