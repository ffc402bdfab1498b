/*
 * Tests a ball through its cycle of pickup, throw, flight and becoming free again, using bare
 * capsule characters in place of full ones. Most tests call Pickup and Throw directly and step
 * frames to let physics and the pickup delay pass; the last one delivers contacts by hand.
 * Ownership outlasts a throw, so after the first pickup the tests go on using the same character.
 * A pickup must come after the delay, both from the level load and from the latest throw, or it is
 * refused.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Time.h"
#include "engine/tween/Tweens.h"
#include "tests/match/MatchTestSupport.h"

using engine::Vector3;
using match_test::ContactWith;
using match_test::DeliverContact;
using match_test::MatchScene;

namespace {

// A bare character for the ball to meet: a capsule on the "Character" layer with the tag.
engine::GameObject* MakeDummy(MatchScene& scene, const char* name, Vector3 position) {
    engine::GameObject* go = scene.ctx.Make(name);
    go->SetTag("Character");
    go->SetLayer(8);
    go->GetTransform()->SetPosition(position);
    auto* capsule = go->AddComponent<engine::CapsuleCollider>();
    capsule->center = Vector3(0, 1, 0);
    return go;
}

// Steps past the half second after the level loaded in which no ball can be picked up.
void PassPickupDelay(MatchScene& scene) {
    // 32 frames take a scene past the half second; 20 frames do not, as the delay test asserts.
    scene.Step(32);
}

engine::Rigidbody* BodyOf(BallController* ball) {
    return ball->GetGameObject()->GetComponent<engine::Rigidbody>();
}

TEST(Ball, TheFirstCharacterToPickABallUpOwnsItAndNobodyElseCanEverTakeIt) {
    MatchScene scene;
    scene.BuildArena();
    engine::Transform* a = MakeDummy(scene, "A", Vector3(-3, 0, 0))->GetTransform();
    engine::Transform* b = MakeDummy(scene, "B", Vector3(3, 0, 0))->GetTransform();
    BallController* ball = scene.MakeBall("Ball", Vector3(0, 0.25f, 0));
    PassPickupDelay(scene);

    EXPECT_EQ(ball->Owner(), nullptr);
    ASSERT_TRUE(ball->Pickup(a));
    EXPECT_EQ(ball->Owner(), a);
    EXPECT_EQ(ball->State(), BallState::InHand);
    EXPECT_FALSE(ball->Pickup(a)) << "a held ball cannot be picked up again";
    EXPECT_FALSE(ball->Pickup(b));

    ball->Throw(Vector3::Forward());
    scene.Step(60);  // past the pickup delay; the ball is still fast or already free, either way
    EXPECT_FALSE(ball->Pickup(b)) << "owned by A";
    EXPECT_EQ(ball->Owner(), a);
    EXPECT_NE(ball->State(), BallState::InHand);
    EXPECT_TRUE(ball->Pickup(a)) << "the owner takes it back, flying or not";
    EXPECT_EQ(ball->State(), BallState::InHand);
}

TEST(Ball, NoBallCanBePickedUpInTheFirstHalfSecondOfTheLevelOrOfAThrow) {
    MatchScene scene;
    scene.BuildArena();
    engine::Transform* a = MakeDummy(scene, "A", Vector3(-3, 0, 0))->GetTransform();
    // The last argument is the throw speed. At 10 it is below the flight speed of 20, so the ball
    // becomes free almost at once and its state cannot be the cause of a refusal.
    BallController* ball = scene.MakeBall("Ball", Vector3(0, 0.25f, 0), 10.0f);
    scene.Step(20);
    ASSERT_LT(engine::Time::TimeSinceLevelLoad(), 0.5f);
    EXPECT_FALSE(ball->Pickup(a));
    // The refusal must leave no owner behind, or a character who came too early would claim the
    // ball for good.
    EXPECT_EQ(ball->Owner(), nullptr) << "a refused pickup changes nothing";
    PassPickupDelay(scene);
    ASSERT_TRUE(ball->Pickup(a));

    ball->Throw(Vector3::Forward());
    const float thrown = engine::Time::TimeSinceLevelLoad();
    struct Row {
        int frames;
        bool expected;
    };
    // A free ball after a slow throw: only the time since the throw decides.
    for (Row row : {Row{10, false}, Row{15, false}, Row{8, true}}) {
        // The frames add up over the rows: the pickup is tried 10, 25 and 33 frames after the
        // throw, and only the last try is past half a second.
        scene.Step(row.frames);
        SCOPED_TRACE("at " + std::to_string(engine::Time::TimeSinceLevelLoad() - thrown) + " s after the throw");
        // The ball counts as ready in all three rows, although the first two pickups are refused:
        // the state alone does not allow a pickup.
        ASSERT_EQ(ball->State(), BallState::ReadyToPickup);
        EXPECT_EQ(ball->Pickup(a), row.expected);
    }
}

TEST(Ball, AThrowBelowTheFlightSpeedIsFreeAtTheFirstPhysicsStepAndAFastOneSlowsByAThousandthPerStep) {
    MatchScene scene;
    scene.BuildArena();
    engine::Transform* a = MakeDummy(scene, "A", Vector3(-8, 0, -8))->GetTransform();
    BallController* slow = scene.MakeBall("Slow", Vector3(-5, 1, -5), 10.0f);
    BallController* fast = scene.MakeBall("Fast", Vector3(5, 1, -5), 30.0f);
    // Without gravity the speed changes only through the slowdown, so it can be compared with a
    // plain power of 0.999.
    BodyOf(slow)->useGravity = BodyOf(fast)->useGravity = false;
    PassPickupDelay(scene);
    ASSERT_TRUE(slow->Pickup(a));
    scene.Step(40);
    // The same character takes a second ball here: Pickup does not limit how many balls one
    // character owns.
    ASSERT_TRUE(fast->Pickup(a));
    scene.Step(1);

    slow->Throw(Vector3::Right());
    fast->Throw(Vector3::Forward());
    // Even a slow throw begins in Fly; the speed is judged at the next physics step.
    EXPECT_EQ(slow->State(), BallState::Fly);
    scene.Step(2);  // at least one physics step
    EXPECT_EQ(slow->State(), BallState::ReadyToPickup) << "10 x 0.999 is below 20";
    // 30 x 0.999 is 29.97, still above 20.
    EXPECT_EQ(fast->State(), BallState::Fly);
    const int steps = 25;  // half a second of 0.02 s steps, before the fast ball reaches the far wall
    scene.Step(28);
    // 30 x 0.999^27 is about 29.2. One step changes the speed by about 0.03, so the tolerance of
    // 0.1 allows for some three steps more or fewer.
    EXPECT_NEAR(BodyOf(fast)->Velocity().Magnitude(), 30.0f * std::pow(0.999f, steps + 2), 0.1f);
    EXPECT_EQ(BodyOf(fast)->constraints, engine::RigidbodyConstraints::None) << "a throw frees every axis";
}

TEST(Ball, AFlyingBallMirrorsItsDirectionAtAWallsHorizontalNormalAndKeepsItOnTheFloor) {
    MatchScene scene;
    scene.BuildArena();
    engine::Transform* a = MakeDummy(scene, "A", Vector3(-8, 0, -8))->GetTransform();
    BallController* wallBall = scene.MakeBall("WallBall", Vector3(5, 1, 0), 30.0f);
    BodyOf(wallBall)->useGravity = false;
    BallController* floorBall = scene.MakeBall("FloorBall", Vector3(-5, 2.5f, 5), 30.0f);
    PassPickupDelay(scene);
    ASSERT_TRUE(wallBall->Pickup(a));
    wallBall->Throw(Vector3(1, 0, 1).Normalized());
    // The ball leaves at about (0.707, 0, 0.707). The east wall turns only x around, so a negative
    // x marks the bounce and z keeps its sign.
    ASSERT_TRUE(scene.StepUntil([&] { return wallBall->Velocity().x < 0; }, 60)) << "never bounced off the east wall";
    const Vector3 after = wallBall->Velocity().Normalized();
    EXPECT_NEAR(after.x, -std::sqrt(0.5f), 1e-3f);
    EXPECT_NEAR(after.z, std::sqrt(0.5f), 1e-3f);
    EXPECT_NEAR(after.y, 0.0f, 1e-3f);
    // The bounce itself must cost no real speed: at a thousandth per step, falling from 30 to 28
    // would take about 69 steps.
    EXPECT_GT(wallBall->Velocity().Magnitude(), 28.0f);

    scene.Step(40);
    ASSERT_TRUE(floorBall->Pickup(a));
    floorBall->Throw(Vector3(0, 0, -1));
    engine::Rigidbody* body = BodyOf(floorBall);
    // This ball keeps its gravity and so sinks during the flight. The wait ends near the floor, at
    // a height below 0.3, or as soon as the ball's own velocity gains a vertical part.
    ASSERT_TRUE(
        scene.StepUntil([&] { return std::fabs(floorBall->Velocity().y) > 0 || body->Position().y < 0.3f; }, 90));
    // A few more frames let the floor contact take effect before the direction is read.
    scene.Step(5);
    // The floor's normal has no horizontal part: the stored direction stays the throw's, at the body's speed.
    const Vector3 v = floorBall->Velocity();
    EXPECT_NEAR(v.x, 0.0f, 1e-3f);
    // A speed above 20 along -z shows that the ball is still in flight and was not turned back by
    // the floor.
    EXPECT_LT(v.z, -20.0f);
    EXPECT_NEAR(v.y, 0.0f, 1e-3f);
}

TEST(Ball, AFlyingBallPunchesItsModelUniformlyAtItsOwnerAndAlongItsFlightAtAnyoneElseThenRestoresIt) {
    MatchScene scene;
    scene.BuildArena();
    engine::GameObject* owner = MakeDummy(scene, "Owner", Vector3(-8, 0, -8));
    engine::GameObject* other = MakeDummy(scene, "Other", Vector3(8, 0, -8));
    BallController* ball = scene.MakeBall("Ball", Vector3(0, 1, 0), 30.0f);
    BodyOf(ball)->useGravity = false;
    engine::Transform* model = ball->GetTransform()->Find("Model");
    // The scale is read before the first throw, as the reference to which each swing must return.
    const Vector3 initial = model->LocalScale();
    PassPickupDelay(scene);
    ASSERT_TRUE(ball->Pickup(owner->GetTransform()));

    struct Case {
        engine::GameObject* character;
        bool uniform;
        bool killEarly;
    };
    // The cases share one ball, so each also shows that the swing before it left no trace in the
    // model's scale.
    for (Case c : {Case{owner, true, false}, Case{other, false, false}, Case{other, false, true}}) {
        SCOPED_TRACE(c.character->Name() + (c.killEarly ? " (killed early)" : ""));
        ball->Throw(Vector3::Right());
        // The contact is delivered directly, so neither character has to stand in the ball's way.
        DeliverContact(ball->GetGameObject(), ContactWith(c.character, Vector3(30, 0, 0), Vector3::Forward()));
        scene.Step(3);
        const Vector3 mid = model->LocalScale();
        EXPECT_FALSE(mid == initial) << "the model swings";
        if (c.uniform) {
            EXPECT_FLOAT_EQ(mid.x, mid.y);
            EXPECT_FLOAT_EQ(mid.y, mid.z);
        } else {
            EXPECT_NE(mid.x, initial.x) << "along the flight (+x)";
            EXPECT_FLOAT_EQ(mid.y, initial.y);
            EXPECT_FLOAT_EQ(mid.z, initial.z);
        }
        // A killed swing must restore the scale at once, so no frame is stepped on this path. The
        // other path gives the swing 15 more frames to end by itself.
        if (c.killEarly)
            engine::Tweens::Kill(engine::Ref<engine::Object>(model));
        else
            scene.Step(15);
        EXPECT_TRUE(model->LocalScale().Equals(initial)) << model->LocalScale().ToString(4);
        // The predicate does the pickup itself and is retried until the delay since the throw has
        // passed. The next case then starts from a held ball again.
        ASSERT_TRUE(scene.StepUntil([&] { return ball->Pickup(owner->GetTransform()); }, 120));
    }
}

}  // namespace
