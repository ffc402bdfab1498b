/*
 * Runs small physics scenes frame by frame and checks what a body's settings do to its velocity
 * and pose. Each test builds its bodies in a scene of its own, sets fields or queues input,
 * advances the scene with Step and reads the result. Step counts frames of 1/60 s while physics
 * moves in fixed steps of 0.02 s, so 30 frames make 25 steps and a single frame may hold none.
 * Expected values and tolerances follow from those two rates.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "tests/physics/PhysicsTestSupport.h"

using engine::ForceMode;
using engine::RigidbodyConstraints;
using engine::Vector3;
using physics_test::MakeBall;
using physics_test::MakeBox;

namespace {

class RigidbodyTest : public ::testing::Test {
protected:
    // Googletest builds a new fixture for each test, so no body, velocity or left-over step time
    // passes from one test to the next.
    test::SceneContext ctx;
};

// One fixed step runs in the first frame (1/60 s accumulates 0.02 s of game time).
TEST(RigidbodyForceTest, ForceModesChangeTheVelocityAsTheirTableSays) {
    struct Case {
        ForceMode mode;
        float mass;
        float expected;  // Δv for a vector of length 10 after one 0.02 s step
    };
    // With mass 2 the four modes give 0.1, 5, 10 and 0.2, so a mode that mixed up mass or step
    // time would land on another value.
    const Case cases[] = {
        {ForceMode::Force, 2.0f, 10.0f * 0.02f / 2.0f},
        {ForceMode::Impulse, 2.0f, 10.0f / 2.0f},
        {ForceMode::VelocityChange, 2.0f, 10.0f},
        {ForceMode::Acceleration, 2.0f, 10.0f * 0.02f},
    };
    for (const Case& c : cases) {
        // A new scene per case puts a fixed step in the first frame again; a shared one would be
        // at another point of the frame-to-step rhythm.
        test::SceneContext local;
        auto* body = MakeBall(local, "Ball", Vector3(0, 0, 0));
        body->mass = c.mass;
        body->AddForce(Vector3(10, 0, 0), c.mode);
        EXPECT_NEAR(body->Velocity().x, 0.0f, 1e-6f) << "forces wait for the step";
        local.Step(1);
        EXPECT_NEAR(body->Velocity().x, c.expected, 1e-4f) << engine::EnumToText(c.mode);
        local.Step(1);
        EXPECT_NEAR(body->Velocity().x, c.expected, 1e-4f) << "cleared after the step: " << engine::EnumToText(c.mode);
    }
}

TEST_F(RigidbodyTest, GravityPullsAtTheProjectValueAndCanBeSwitchedOff) {
    auto* falling = MakeBall(ctx, "Falling", Vector3(0, 10, 0), 0.25f, true);
    auto* floating = MakeBall(ctx, "Floating", Vector3(5, 10, 0), 0.25f, false);
    ctx.Step(30);  // 0.5 s = 25 steps
    // The tolerance is smaller than the 0.196 that one step of gravity adds, so a missing or extra
    // step fails.
    EXPECT_NEAR(falling->Velocity().y, -9.81f * 0.5f, 0.05f);
    EXPECT_NEAR(floating->GetTransform()->Position().y, 10.0f, 1e-5f);
}

TEST_F(RigidbodyTest, FreezeAllHoldsABodyStillAgainstGravityVelocityAndHits) {
    MakeBox(ctx, "Floor", Vector3(0, -0.5f, 0), Vector3(10, 1, 10));
    auto* held = MakeBall(ctx, "Held", Vector3(0, 2, 0), 0.25f, true);
    held->constraints = RigidbodyConstraints::FreezeAll;
    auto* hitter = MakeBall(ctx, "Hitter", Vector3(-3, 2, 0));
    hitter->SetVelocity(Vector3(20, 0, 0));
    // Unfrozen, these velocities would carry the ball about 1 m along x and z and turn it within
    // the 60 frames.
    held->SetVelocity(Vector3(1, 1, 1));
    held->SetAngularVelocity(Vector3(3, 0, 0));
    // One second is ample: at 20 m/s the hitter needs less than 0.15 s to reach the held ball.
    ctx.Step(60);
    EXPECT_EQ(held->GetTransform()->Position(), Vector3(0, 2, 0));
    EXPECT_EQ(held->GetTransform()->Rotation(), engine::Quaternion::Identity());
    // The frozen body stops the hitter like a wall would (no bounciness): it does not pass through.
    EXPECT_NEAR(hitter->Velocity().x, 0.0f, 0.1f);
    EXPECT_LT(hitter->GetTransform()->Position().x, -0.45f);
}

TEST_F(RigidbodyTest, FreezingOneAxisKeepsTheOthersFree) {
    auto* body = MakeBall(ctx, "Ball", Vector3(0, 5, 0), 0.25f, true);
    body->constraints = RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation;
    body->SetVelocity(Vector3(2, 3, 0));
    // Half a second at 2 m/s gives x = 1, while neither the upward 3 m/s nor gravity may move y.
    ctx.Step(30);
    const Vector3 p = body->GetTransform()->Position();
    EXPECT_NEAR(p.y, 5.0f, 1e-5f);
    EXPECT_NEAR(p.x, 1.0f, 0.05f);
}

TEST_F(RigidbodyTest, KinematicBodiesIgnoreForcesAndFollowMovePosition) {
    auto* body = MakeBall(ctx, "Mover", Vector3(0, 0, 0), 0.25f, true);
    body->isKinematic = true;
    ctx.Step(1);
    // Were it applied, this velocity would add 2 m of travel in one step and miss the x = 1 check
    // below.
    body->AddForce(Vector3(100, 0, 0), ForceMode::VelocityChange);
    // The target has to outlast a frame without a fixed step before the body reaches it.
    body->MovePosition(Vector3(1, 0, 0));
    ctx.Step(2);  // the second frame has no fixed step; the third has one
    EXPECT_NEAR(body->GetTransform()->Position().x, 1.0f, 1e-5f);
    EXPECT_NEAR(body->GetTransform()->Position().y, 0.0f, 1e-5f);
}

TEST_F(RigidbodyTest, DynamicBodiesWriteTheirPoseBackAndTeleportWhenTheTransformIsSet) {
    auto* body = MakeBall(ctx, "Ball", Vector3(0, 0, 0));
    body->SetVelocity(Vector3(1, 0, 0));
    ctx.Step(30);
    EXPECT_NEAR(body->GetTransform()->Position().x, 0.5f, 0.03f);
    body->GetTransform()->SetPosition(Vector3(-5, 0, 0));
    // Setting the transform moves the body at once: the new place is read back before any step has
    // run.
    EXPECT_NEAR(body->Position().x, -5.0f, 1e-5f);
    // Six frames hold 5 steps, 0.1 s at 1 m/s, so the ball goes from -5 to -4.9. The teleport
    // keeps the velocity.
    ctx.Step(6);
    EXPECT_NEAR(body->GetTransform()->Position().x, -4.9f, 0.03f);
}

TEST_F(RigidbodyTest, DragSlowsTheBodyByTheStepFactor) {
    auto* body = MakeBall(ctx, "Ball", Vector3(0, 0, 0));
    body->drag = 5.0f;
    body->SetVelocity(Vector3(10, 0, 0));
    ctx.Step(1);
    // 10 / 1.1 is 9.091. Multiplying by 1 - drag * step would give 9.0, which the tolerance
    // rejects.
    EXPECT_NEAR(body->Velocity().x, 10.0f / (1.0f + 5.0f * 0.02f), 0.01f);
}

// Both calls show in IsSleeping immediately; no step runs between a call and its check.
TEST_F(RigidbodyTest, SleepAndWakeUpAreReported) {
    auto* body = MakeBall(ctx, "Ball", Vector3(0, 0, 0));
    ctx.Step(1);
    body->Sleep();
    EXPECT_TRUE(body->IsSleeping());
    body->WakeUp();
    EXPECT_FALSE(body->IsSleeping());
}

TEST_F(RigidbodyTest, BadMassAndShapeSizesWarnAndFallBackToSafeValues) {
    // Capture starts before the bad values are set, so warnings from the setup and from the steps
    // are both seen.
    engine::LogCapture log;
    auto* body = MakeBall(ctx, "Broken", Vector3(0, 0, 0));
    body->mass = 0.0f;
    body->GetComponent<engine::SphereCollider>()->radius = -0.5f;
    auto* box = MakeBox(ctx, "Flat", Vector3(5, 0, 0), Vector3(1, 0, -2));
    // An impulse is divided by the mass, so the velocity after the step reveals what stood in for
    // the 0.
    body->AddForce(Vector3(1, 0, 0), ForceMode::Impulse);
    ctx.Step(2);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Broken"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "mass"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "radius"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Flat"));
    EXPECT_NEAR(body->Velocity().x, 1.0f, 1e-4f);  // mass 1 used
    // Negative sizes count by their magnitude: z = -2 gives an extent of 2, and radius -0.5 a
    // diameter of 1.
    EXPECT_NEAR(box->Bounds().Size().z, 2.0f, 1e-5f);
    EXPECT_NEAR(body->GetComponent<engine::SphereCollider>()->Bounds().Size().x, 1.0f, 1e-5f);

    // A NaN velocity is refused at the call itself, with no step needed, and the earlier value
    // stays.
    body->SetVelocity(Vector3(std::nanf(""), 0, 0));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "not finite"));
    EXPECT_NEAR(body->Velocity().x, 1.0f, 1e-4f);
}

TEST_F(RigidbodyTest, AChildColliderBelongsToTheParentsBody) {
    auto* body = MakeBall(ctx, "Body", Vector3(0, 0, 0));
    engine::GameObject* child = ctx.Make("Child", body->GetGameObject());
    // The child gets no Rigidbody of its own, so its collider is attached to the one on the
    // parent.
    auto* extra = child->AddComponent<engine::BoxCollider>();
    ctx.Step(1);
    EXPECT_EQ(extra->AttachedRigidbody(), body);
    body->SetVelocity(Vector3(3, 0, 0));
    ctx.Step(30);
    // The box has no offset from the body, so after 0.5 s at 3 m/s both centres lie near x = 1.5.
    EXPECT_NEAR(extra->Bounds().Center().x, body->GetTransform()->Position().x, 1e-4f);
}

}  // namespace
