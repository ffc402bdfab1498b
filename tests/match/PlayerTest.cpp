/*
 * Checks how touches become steering and throws, and which ball contacts cost the player a heart.
 * A scripted finger feeds PlayerInput, whose direction, position and lift state are read through
 * static calls, while throws are counted through its release event. Each scripted change needs a
 * frame before its effect can be read, and a press needs its own frame before the drag so that the
 * press point becomes the anchor. Ball contacts are delivered by hand, which gives the tests full
 * control over the ball and its speed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/physics/Rigidbody.h"
#include "tests/match/MatchTestSupport.h"

using engine::Vector2;
using engine::Vector3;
using match_test::ContactWith;
using match_test::DeliverContact;
using match_test::EventLog;
using match_test::MatchScene;

namespace {

// Far enough from the screen edges for every drag in these tests to stay on the 1920 x 1080
// screen.
constexpr Vector2 kAnchor(900, 500);
constexpr Vector2 kOther(300, 200);  // where a second finger rests

TEST(PlayerInput, TheFingerSteersTowardsItsAnchorWithFullDeflectionAtATenthOfTheLongerScreenSide) {
    struct Row {
        Vector2 offset;  // finger minus anchor, pixels, on a 1920 x 1080 screen
        Vector2 expected;
    };
    // The direction is the anchor minus the finger, divided by 192 pixels (a tenth of 1920) and
    // limited to length 1. A finger 96 pixels to the left gives 0.5 to the right; 300 pixels would
    // give 1.56 and is cut to 1. The limit applies to the whole vector: (-300, -300) becomes about
    // (0.71, 0.71), not (1, 1).
    const Row rows[] = {
        {Vector2(-96, 0), Vector2(0.5f, 0)},
        {Vector2(-300, 0), Vector2(1, 0)},
        {Vector2(0, 96), Vector2(0, -0.5f)},
        {Vector2(192, 0), Vector2(-1, 0)},
        {Vector2(-300, -300), Vector2(std::sqrt(0.5f), std::sqrt(0.5f))},
        {Vector2(0, 0), Vector2(0, 0)},
    };
    MatchScene scene;
    scene.BuildArena();
    scene.MakePlayer(Vector3::Zero());
    // All rows share one scene, so each must end with the finger lifted and one more frame run, or
    // its touch would leak into the next row.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.offset.ToString());
        scene.Press(kAnchor);
        scene.Step(1);
        scene.Drag(kAnchor + row.offset);
        scene.Step(1);
        const Vector2 d = PlayerInput::Direction();
        EXPECT_NEAR(d.x, row.expected.x, 1e-5f);
        EXPECT_NEAR(d.y, row.expected.y, 1e-5f);
        EXPECT_TRUE(PlayerInput::Position() == kAnchor + row.offset);
        scene.Release();
        scene.Step(1);
        EXPECT_TRUE(PlayerInput::Direction() == Vector2::Zero()) << "lifting the finger stops the steering";
        EXPECT_TRUE(PlayerInput::Up());
        scene.Step(1);
        EXPECT_FALSE(PlayerInput::Up()) << "only in the frame the finger came up";
    }
}

TEST(PlayerInput, AStillTouchSteersNowhereAndLiftingItThrowsTheHeldBallAlongTheFacing) {
    MatchScene scene;
    scene.BuildArena();
    BodyController* body = scene.MakePlayer(Vector3(0, 0, -5));
    BallController* ball = scene.MakeBall("Ball", Vector3(0, 0.25f, -3));
    auto* input = body->GetComponent<PlayerInput>();
    int releases = 0;
    input->OnRelease.Add([&releases] { ++releases; });
    scene.Step(32);
    // The ball lies two units away, so the contact is handed over directly; with no relative speed
    // it acts as a pickup and not as a hit.
    DeliverContact(body->GetGameObject(), ContactWith(ball->GetGameObject(), Vector3::Zero()));
    ASSERT_TRUE(body->GetComponent<BallThrower>()->HaveBall());

    scene.Press(kAnchor);
    scene.Step(3);
    EXPECT_TRUE(PlayerInput::Direction() == Vector2::Zero());
    // Holding the finger still must not throw; the throw belongs to the lift.
    EXPECT_EQ(releases, 0);
    scene.Release();
    scene.Step(1);
    EXPECT_EQ(releases, 1);
    // The release event comes in the frame of the lift, but the ball leaves the hand later, when
    // the throw animation lets go, so the test waits up to 30 frames.
    ASSERT_TRUE(scene.StepUntil([&] { return ball->State() == BallState::Fly; }, 30));
    // The touch gave no direction, so the throw has to fall back on the way the character faces.
    EXPECT_TRUE(ball->Velocity().Normalized() == body->GetTransform()->Forward());
}

TEST(PlayerInput, ACancelledTouchStopsTheCharacterWithoutThrowing) {
    MatchScene scene;
    scene.BuildArena();
    BodyController* body = scene.MakePlayer(Vector3(0, 0, -5));
    auto* input = body->GetComponent<PlayerInput>();
    int releases = 0;
    input->OnRelease.Add([&releases] { ++releases; });
    scene.Step(5);

    scene.Press(kAnchor);
    scene.Step(1);
    // 192 pixels to the left of the anchor is exactly full deflection, towards +x.
    scene.Drag(kAnchor + Vector2(-192, 0));
    scene.Step(20);
    EXPECT_GT(body->GetComponent<engine::Rigidbody>()->Velocity().x, 5.0f) << "the character runs";

    // Unlike a lift, a cancel ends the steering without setting the Up state or raising the
    // release event, which is what keeps the ball in hand.
    scene.Script().Cancel();
    scene.Step(1);
    EXPECT_TRUE(PlayerInput::Direction() == Vector2::Zero());
    EXPECT_FALSE(PlayerInput::Up());
    EXPECT_EQ(releases, 0) << "a cancelled touch throws nothing";
    // The character is not stopped at once but loses its speed over time, hence the 300 frames, or
    // 5 s.
    scene.Step(300);
    EXPECT_LT(body->GetComponent<engine::Rigidbody>()->Velocity().Magnitude(), 0.1f) << "and comes to rest";
}

// Every row starts with the primary finger steering at full speed to +x and a second finger (id 7) resting
// elsewhere, then plays its script; the steering must stay with the first finger for its whole life.
TEST(PlayerInput, OnlyTheFingerThatStartedTheSteeringSteersWhateverTheOtherFingersDo) {
    struct Row {
        const char* what;
        std::function<void(MatchScene&)> play;
        Vector2 direction;  // at the end of the script
        int releases;
        bool runsOn;  // the character is still running along +x 40 frames later
    };
    const Row rows[] = {
        {"the second finger moves",
         [](MatchScene& s) {
             // Finger 7 is already down, so pressing it again at another place serves as a move.
             s.Script().PressFinger(7, kOther + Vector2(500, 300));
             s.Step(2);
         },
         Vector2(1, 0), 0, true},
        {"the second finger lifts first",
         [](MatchScene& s) {
             s.Script().ReleaseFinger(7);
             s.Step(2);
         },
         Vector2(1, 0), 0, true},
        {"the steering finger lifts while the second one rests, then the second one moves",
         [](MatchScene& s) {
             s.Release();
             s.Step(2);
             // With the steering finger gone, this is the moment when a resting finger could
             // wrongly be taken as the new one.
             s.Script().PressFinger(7, kOther + Vector2(-400, 0));
             s.Step(3);
         },
         Vector2::Zero(), 1, false},
        {"the steering finger is cancelled while the second one rests, then the second one moves",
         [](MatchScene& s) {
             s.Script().Cancel();
             s.Step(2);
             s.Script().PressFinger(7, kOther + Vector2(0, 400));
             s.Step(3);
         },
         Vector2::Zero(), 0, false},
        {"the second finger is cancelled",
         [](MatchScene& s) {
             s.Script().CancelFinger(7);
             s.Step(2);
         },
         Vector2(1, 0), 0, true},
        {"both lift, then a new finger steers on its own",
         [](MatchScene& s) {
             // Both fingers have to be up before a new touch may steer. The one release counted
             // comes from this lift; the new touch is still down at the end.
             s.Release();
             s.Step(1);
             s.Script().ReleaseFinger(7);
             s.Step(2);
             s.Press(kAnchor);
             s.Step(1);
             s.Drag(kAnchor + Vector2(-192, 0));
             s.Step(2);
         },
         Vector2(1, 0), 1, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        MatchScene scene;
        scene.BuildArena();
        BodyController* body = scene.MakePlayer(Vector3(0, 0, -8));
        int releases = 0;
        body->GetComponent<PlayerInput>()->OnRelease.Add([&releases] { ++releases; });
        scene.Step(5);
        scene.Press(kAnchor);
        scene.Step(1);
        scene.Drag(kAnchor + Vector2(-192, 0));
        scene.Step(1);
        scene.Script().PressFinger(7, kOther);
        scene.Step(2);
        // Makes sure that the first finger steers at full deflection before the script starts;
        // without that the row would prove nothing.
        ASSERT_TRUE(PlayerInput::Direction() == Vector2(1, 0));

        row.play(scene);
        EXPECT_TRUE(PlayerInput::Direction() == row.direction) << PlayerInput::Direction().ToString();
        EXPECT_EQ(releases, row.releases);
        auto* rb = body->GetComponent<engine::Rigidbody>();
        // Taken after the script, when a character whose steering has ended is still gliding, so
        // it serves as the reference for the slowdown.
        const float before = rb->Velocity().x;
        bool steered = false;
        for (int frame = 0; frame < 40; ++frame) {
            scene.Step(1);
            // Gathered over every frame, so that a takeover lasting a single frame is caught even
            // if the direction is zero again at the end.
            steered = steered || PlayerInput::Direction() != Vector2::Zero();
        }
        if (row.runsOn) {
            EXPECT_GT(rb->Velocity().x, 5.0f);
        } else {
            EXPECT_FALSE(steered) << "nobody else takes the steering over";
            // A relative bound, as the glide starts from whatever speed is left: from 5 it must
            // drop below 4 within 40 frames.
            EXPECT_LT(rb->Velocity().x, before * 0.8f) << "the character glides to a stop";
        }
    }
}

TEST(PlayerInput, AFingerWithinAFewPixelsOfItsAnchorScaledByTheScreensDensitySteersNowhere) {
    struct Row {
        float dpi;
        Vector2 offset;
        bool steers;
    };
    // The dead zone grows with the density: 14 pixels at 400 dpi steer nowhere, while 6 pixels at
    // 96 dpi do. In inches the rows agree, with about 0.038 (3.6 pixels at 96 dpi) still inside
    // and 0.045 (18 pixels at 400 dpi) outside.
    const Row rows[] = {
        {96, Vector2(2, 1), false},   {96, Vector2(-3, 2), false},   {96, Vector2(6, 0), true},
        {400, Vector2(10, 5), false}, {400, Vector2(0, -14), false}, {400, Vector2(-18, 0), true},
    };
    MatchScene scene;
    scene.BuildArena();
    scene.MakePlayer(Vector3::Zero());
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.dpi) + " dpi, " + row.offset.ToString());
        engine::Screen::SetDpi(row.dpi);
        scene.Press(kAnchor);
        scene.Step(1);
        scene.Drag(kAnchor + row.offset);
        scene.Step(1);
        EXPECT_EQ(PlayerInput::Direction() != Vector2::Zero(), row.steers) << PlayerInput::Direction().ToString();
        scene.Release();
        scene.Step(1);
    }
    // The density is set through a static call and is not tied to the scene, so it is put back to
    // keep the last row's 400 dpi out of later tests.
    engine::Screen::SetDpi(0);
}

TEST(Player, OnlyAnOwnedBallHurtsFastEnoughAHitThrowsTheHeldBallAndTheOwnBallNeverHurts) {
    MatchScene scene;
    scene.BuildArena();
    BodyController* body = scene.MakePlayer(Vector3(0, 0, -5));
    engine::GameObject* rival = scene.MakeEnemy("Rival", Vector3(5, 0, 5))->GetGameObject();
    BallController* own = scene.MakeBall("Own", Vector3(0, 0.25f, -3));
    BallController* theirs = scene.MakeBall("Theirs", Vector3(5, 0.25f, 7));
    BallController* loose = scene.MakeBall("Loose", Vector3(-5, 0.25f, 7));
    auto* animator = body->GetComponent<engine::Animator>();
    auto* thrower = body->GetComponent<BallThrower>();
    scene.Step(32);
    DeliverContact(body->GetGameObject(), ContactWith(own->GetGameObject(), Vector3::Zero()));
    ASSERT_TRUE(thrower->HaveBall());
    // Clears a flinch that an earlier contact may have set, so the first row starts from a known
    // state.
    animator->ResetTrigger("SmallHit");
    // Gives the ball an owner other than the player, which is what makes it able to hurt.
    ASSERT_TRUE(theirs->Pickup(rival->GetTransform()));

    EventLog log;
    struct Row {
        BallController* ball;
        float speed;
        int health;
        bool smallHit;
        bool throws;
    };
    // The order matters, since no frame runs between the rows and the player keeps its state. The
    // damaging hit comes last because it takes a heart and sends the held ball off. Loose and own
    // balls at 50 show that speed alone does not hurt, and 19.9 against 20.0 shows that the limit
    // itself already counts as fast enough.
    const Row rows[] = {
        {loose, 50.0f, 3, false, false},  // nobody ever picked it up
        {own, 50.0f, 3, false, false},    // the player's own ball
        {theirs, 19.9f, 3, true, false},  // owned, but slow: a flinch
        {theirs, 20.0f, 2, false, true},  // owned and fast enough: a heart, and the held ball goes
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.ball->GetGameObject()->Name() + " at " + std::to_string(row.speed));
        DeliverContact(body->GetGameObject(), ContactWith(row.ball->GetGameObject(), Vector3(0, 0, row.speed)));
        EXPECT_EQ(body->CurrentHealth(), row.health);
        EXPECT_EQ(animator->GetBool("SmallHit"), row.smallHit);
        // Read straight after the contact, so the throw must begin within the hit itself and not
        // in a later frame.
        EXPECT_EQ(thrower->Throwing(), row.throws);
        // The trigger stays set until it is reset, so without this the flinch from the 19.9 row
        // would show up in the next one.
        animator->ResetTrigger("SmallHit");
    }
    // Confirms on the bus what the health showed: of the four contacts just the last one was
    // published as damage.
    EXPECT_EQ(log.Count("OnCharacterTakeDamage"), 1);
}

}  // namespace
