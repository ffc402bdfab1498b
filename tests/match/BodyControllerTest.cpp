/*
 * Drives one BodyController in a small arena without managers and checks how it answers hits and
 * steering. The tests call TakeDamage or Move directly and then step the scene, because the end of
 * a stun, the wall probe and the steering all need time to pass. Results are read back from the
 * body, its rigidbody and its animator, and from an EventLog that is created after the setup, so
 * that it holds just the events of the hits under test. One step is a frame of 1/60 s, while
 * steering works in fixed steps of 0.02 s.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "tests/match/MatchTestSupport.h"

using engine::Vector3;
using match_test::EventLog;
using match_test::MatchScene;
using match_test::SeenEvent;

namespace {

// The body alone, steered by the test: the player's own steering from the touch screen is switched off.
BodyController* MakeBody(MatchScene& scene, Vector3 position) {
    return scene.MakePlayer(position, [](engine::GameObject* go) { go->GetComponent<Player>()->SetEnabled(false); });
}

// Stun is 1.2 s of real time: 72 frames; a few more to be sure it is over.
constexpr int kStunFrames = 80;

engine::Rigidbody* RigidbodyOf(BodyController* body) {
    return body->GetGameObject()->GetComponent<engine::Rigidbody>();
}

// The exact flags expected once a stun is over: X and Z are free again, while height and rotation
// stay locked. Comparing for equality also catches a flag left behind from FreezeAll.
constexpr engine::RigidbodyConstraints kAfterStun =
    engine::RigidbodyConstraints::FreezePositionY | engine::RigidbodyConstraints::FreezeRotation;

// Health starts at 3, so the hits leave 2, 1 and 0. Each hit waits for the previous stun to end,
// because a hit during a stun is ignored and the body would then survive the third one.
TEST(BodyController, ThreeHitsEachAfterTheLastStunReportTwoThenOneHealthAndThenOneDeath) {
    MatchScene scene;
    scene.BuildArena();
    BodyController* body = MakeBody(scene, Vector3(0, 0, 0));
    scene.Step(5);
    EventLog log;
    auto* animator = body->GetGameObject()->GetComponent<engine::Animator>();

    body->TakeDamage(1);
    EXPECT_TRUE(body->Stunned());
    EXPECT_TRUE(animator->GetBool("Hit"));
    EXPECT_EQ(RigidbodyOf(body)->constraints, engine::RigidbodyConstraints::FreezeAll);
    // ASSERT instead of EXPECT, because the following line dereferences the pointer.
    ASSERT_NE(body->StunParticle(), nullptr);
    EXPECT_TRUE(body->StunParticle()->IsPlaying());
    scene.Step(kStunFrames);
    EXPECT_FALSE(body->Stunned());
    EXPECT_TRUE(animator->GetBool("GetUp"));
    EXPECT_FALSE(body->StunParticle()->IsPlaying());
    EXPECT_EQ(RigidbodyOf(body)->constraints, kAfterStun);

    body->TakeDamage(1);
    scene.Step(kStunFrames);
    body->TakeDamage(1);
    // Comparing the whole list checks the order and rules out extra events. The number is the
    // health left after the hit; the fatal hit publishes a death alone, not a damage event with 0
    // as well.
    const std::vector<SeenEvent> expected = {{"OnCharacterTakeDamage", "Player", 2},
                                             {"OnCharacterTakeDamage", "Player", 1},
                                             {"OnCharacterDeath", "Player", 0}};
    EXPECT_EQ(log.Events(), expected);
    EXPECT_EQ(body->CurrentHealth(), 0);
    EXPECT_TRUE(body->Dead());
    EXPECT_FALSE(body->Active());
    EXPECT_TRUE(animator->GetBool("Death"));
}

TEST(BodyController, AHitDuringAStunAndEveryHitAfterDeathChangeNothing) {
    MatchScene scene;
    scene.BuildArena();
    BodyController* body = MakeBody(scene, Vector3(0, 0, 0));
    scene.Step(5);
    EventLog log;
    // No step lies between the two hits, so the second meets the stun begun by the first: health
    // goes from 3 to 2, not to 1, and a single event is published.
    body->TakeDamage(1);
    body->TakeDamage(1);
    EXPECT_EQ(body->CurrentHealth(), 2);
    EXPECT_EQ(log.Events().size(), 1u);

    scene.Step(kStunFrames);
    body->TakeDamage(2);
    ASSERT_TRUE(body->Dead());
    // Steering into the open makes the wall probe allow movement again; a dead body still takes no hit.
    body->Move(Vector3(1, 0, 0));
    scene.Step(10);
    EXPECT_TRUE(body->MovementActivate());
    body->TakeDamage(1);
    // Activating a dead body must not make it vulnerable again. The log therefore ends at two
    // events, one damage and one death.
    body->Activate();
    body->TakeDamage(1);
    EXPECT_EQ(log.Count("OnCharacterDeath"), 1);
    EXPECT_EQ(log.Events().size(), 2u);
    EXPECT_EQ(body->CurrentHealth(), 0);
}

TEST(BodyController, AHitWhileAWallBlocksTheWayStillStunsReportsAndLaterFreesTheBody) {
    MatchScene scene;
    scene.BuildArena();
    BodyController* body = MakeBody(scene, Vector3(8, 0, 0));
    scene.Step(5);
    body->Move(Vector3(1, 0, 0));  // the east wall is 2 units ahead
    scene.Step(3);
    ASSERT_FALSE(body->MovementActivate());
    EXPECT_NEAR(RigidbodyOf(body)->Velocity().x, 0.0f, 1e-4f) << "a wall ahead stops the body at once";

    EventLog log;
    // MovementActivate is false at this point. The stun, its effect and the event must not depend
    // on it, or a body pressed against a wall could not be hurt.
    body->TakeDamage(1);
    EXPECT_EQ(log.Events(), (std::vector<SeenEvent>{{"OnCharacterTakeDamage", "Player", 2}}));
    EXPECT_TRUE(body->Stunned());
    EXPECT_TRUE(body->StunParticle()->IsPlaying());
    scene.Step(kStunFrames);
    EXPECT_FALSE(body->Stunned());
    EXPECT_EQ(RigidbodyOf(body)->constraints, kAfterStun) << "unfrozen when the stun ends";

    body->Move(Vector3(-1, 0, 0));
    scene.Step(10);
    EXPECT_TRUE(body->MovementActivate());
    // Full steering gives 1 x 1 x 0.02 x 300 = 6 units per second, so a velocity below -5 shows
    // real walking and not just a slight drift off the wall.
    EXPECT_LT(RigidbodyOf(body)->Velocity().x, -5.0f) << "it walks away from the wall";
}

TEST(BodyController, SteeringSetsTheVelocityFromMassStepAndSpeedAndTurnsTowardsIt) {
    MatchScene scene;
    scene.BuildArena();
    BodyController* body = MakeBody(scene, Vector3(-5, 0, -5));
    engine::Rigidbody* rigidbody = RigidbodyOf(body);
    scene.Step(5);
    body->Move(Vector3(0.5f, 0, 0));
    scene.Step(2);
    // 0.5 x mass 1 x 0.02 s x speed 300.
    EXPECT_NEAR(rigidbody->Velocity().x, 3.0f, 1e-3f);
    scene.Step(60);
    EXPECT_GT(body->GetTransform()->Forward().x, 0.99f) << "turned towards the steering";

    body->Move(Vector3::Zero());
    // Two frames hold one or two fixed steps, so 3.0 falls to 2.94 or 2.88. Both lie inside the
    // bounds below, while an instant stop does not.
    scene.Step(2);
    const float first = rigidbody->Velocity().Magnitude();
    EXPECT_GT(first, 2.8f) << "slows down by 2 % a step, not at once";
    EXPECT_LT(first, 3.0f);
    // 600 frames are 10 s, or about 500 fixed steps: 3 x 0.98^500 is roughly 0.0001, far under the
    // limit.
    scene.Step(600);
    EXPECT_LT(rigidbody->Velocity().Magnitude(), 0.01f);
    EXPECT_LT(rigidbody->AngularVelocity().Magnitude(), 1e-4f);
}

TEST(BodyController, AnInactiveBodyLeavesItsVelocityAloneAndActivatingFacesTheWorldsForwardAxis) {
    MatchScene scene;
    scene.BuildArena();
    BodyController* body = MakeBody(scene, Vector3(0, 0, 0));
    engine::Rigidbody* rigidbody = RigidbodyOf(body);
    scene.Step(5);
    body->Deactivate();
    body->Move(Vector3(1, 0, 0));
    // The velocity is set at right angles to the steering, so both effects show separately.
    // Steering would add to x, and the 2 % slowdown would bring z to 1.92 after two fixed steps,
    // outside the tolerance of 0.01.
    rigidbody->SetVelocity(Vector3(0, 0, 2));
    scene.Step(3);
    EXPECT_NEAR(rigidbody->Velocity().z, 2.0f, 0.01f);
    EXPECT_NEAR(rigidbody->Velocity().x, 0.0f, 0.01f);

    // Turned away first, so that the identity rotation checked below can come only from Activate.
    body->GetTransform()->SetRotation(engine::Quaternion::Euler(0, 120, 0));
    body->Activate();
    EXPECT_TRUE(body->GetTransform()->Rotation() == engine::Quaternion::Identity());
    EXPECT_TRUE(body->Active());
    EXPECT_TRUE(body->IsGrounded());
}

TEST(BodyController, AMissingStunEffectIsReportedByNameAndHitsStillCount) {
    // Must exist before the scene and the body, because the error is logged while the body is
    // being set up.
    engine::LogCapture capture;
    MatchScene scene(false);
    scene.BuildArena();
    BodyController* body = MakeBody(scene, Vector3(0, 0, 0));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error,
                                 "BodyController on \"Player\": the stun effect \"Prefabs/Particles/StunStars\""));
    EXPECT_EQ(body->StunParticle(), nullptr);
    EventLog log;
    // With no particle to play, the hit must still publish its event and the stun must still run
    // out.
    body->TakeDamage(1);
    EXPECT_EQ(log.Count("OnCharacterTakeDamage"), 1);
    scene.Step(kStunFrames);
    EXPECT_FALSE(body->Stunned());
}

}  // namespace
