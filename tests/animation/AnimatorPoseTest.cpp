/*
 * Advances an animator in steps of 1/8 s and compares the bones' local transforms with poses
 * worked out by hand. Rig builds the bone tree, HoldYaw writes states that keep one bone at a
 * fixed angle, and Yaw turns the result back into degrees, so that blends and layer weights can be
 * read as plain numbers. The last two tests need no bones and watch the state and its normalised
 * time instead. The step that takes a transition shows the new state at its very start, so a blend
 * moves on from the following step.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/math/Quaternion.h"
#include "engine/scene/Time.h"
#include "tests/animation/AnimationTestSupport.h"

using animation_test::AnimationScene;
using animation_test::MakeController;
using engine::Animator;
using engine::GameObject;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

namespace {

// A rig: Player / Body / ArmR, plus Player / Body / Free that no clip animates.
struct Rig {
    // The animator sits on Player, so track paths such as Body/ArmR start below Player and leave
    // its name out. Rig frees nothing: the objects are made through the scene, which has to
    // outlive it.
    explicit Rig(AnimationScene& scene) {
        GameObject* player = scene.Make("Player");
        GameObject* body = scene.Make("Body", player);
        arm = scene.Make("ArmR", body)->GetTransform();
        free = scene.Make("Free", body)->GetTransform();
        animator = player->AddComponent<Animator>();
    }
    Animator* animator;
    Transform* arm;
    Transform* free;
};

// A state that holds the arm at a yaw (degrees), written as a clip in place.
std::string HoldYaw(const char* state, int yaw) {
    // A single key at time 0 holds for the whole clip, so the angle does not depend on how long
    // the state has played. The result is one entry of a "states" array, and the caller writes the
    // commas between entries.
    return std::string(R"({ "name": ")") + state + R"(", "clip": { "length": 1, "loop": true, "tracks": [
      { "path": "Body/ArmR", "rotation": [ { "time": 0, "euler": [0, )" +
           std::to_string(yaw) + R"(, 0] } ] } ] } })";
}

// The angle from identity has no sign and no axis, so it equals the yaw just for turns about y
// from 0 to 180 degrees; a yaw of -90 would read as 90.
float Yaw(const Transform* t) {
    return Quaternion::Angle(Quaternion::Identity(), t->LocalRotation());
}

}  // namespace

TEST(AnimatorPose, ABoneBetweenTwoKeysIsInterpolatedAtMidTime) {
    AnimationScene scene;
    Rig rig(scene);
    // The first rotation key is given in euler angles and the second as a quaternion, 90 degrees
    // about y, so both notations must work within one track.
    rig.animator->SetController(MakeController(R"({
      "layers": [ { "states": [ { "name": "Swing", "clip": { "length": 1, "tracks": [
        { "path": "Body/ArmR",
          "rotation": [ { "time": 0, "euler": [0, 0, 0] }, { "time": 1, "value": [0, 0.7071068, 0, 0.7071068] } ],
          "position": [ { "time": 0, "value": [0, 0, 0] }, { "time": 1, "value": [0, 2, 0] } ] } ] } } ] } ] })"));
    // Four steps make 0.5 s, half of the clip: 45 degrees and a height of 1.
    scene.Advance(4);
    EXPECT_LT(Quaternion::Angle(rig.arm->LocalRotation(), Quaternion::Euler(0, 45, 0)), 0.01f);
    EXPECT_EQ(rig.arm->LocalPosition(), Vector3(0, 1, 0));
    // Twelve steps make 1.5 s, well past the 1 s clip.
    scene.Advance(8);
    EXPECT_LT(Quaternion::Angle(rig.arm->LocalRotation(), Quaternion::Euler(0, 90, 0)), 0.01f)
        << "a clip that does not loop holds its last key";
}

TEST(AnimatorPose, ACrossFadeBlendsOverItsDurationAndThenShowsTheNewPose) {
    AnimationScene scene;
    Rig rig(scene);
    rig.animator->SetController(MakeController(R"({
      "parameters": [ { "name": "Turn", "type": "Trigger" } ],
      "layers": [ { "states": [ )" + HoldYaw("Ahead", 0) +
                                               ", " + HoldYaw("Side", 90) + R"( ],
        "transitions": [ { "from": "Ahead", "to": "Side", "duration": 0.5, "conditions": [ { "parameter": "Turn" } ] } ] } ] })"));
    scene.Advance();
    rig.animator->SetTrigger("Turn");
    // This step takes the transition with the blend still at 0, so the arm has not moved yet.
    scene.Advance();
    EXPECT_TRUE(rig.animator->IsInTransition(0));
    EXPECT_NEAR(Yaw(rig.arm), 0.0f, 0.01f);
    // Two steps are 0.25 s of the 0.5 s fade, and half of 90 degrees is 45. Until the fade ends,
    // Side is the next state and not the current one.
    scene.Advance(2);
    EXPECT_TRUE(rig.animator->GetNextStateInfo(0).IsName("Side"));
    EXPECT_NEAR(Yaw(rig.arm), 45.0f, 0.01f);
    scene.Advance(2);
    EXPECT_FALSE(rig.animator->IsInTransition(0));
    // The controller gives its layer no name, so the path also checks the default, "Base Layer".
    EXPECT_TRUE(rig.animator->GetCurrentStateInfo(0).IsName("Base Layer.Side"));
    EXPECT_NEAR(Yaw(rig.arm), 90.0f, 0.01f);
}

TEST(AnimatorPose, OnlyAnimatedChannelsAreWrittenAndAStateWithoutATrackReturnsTheBoneToItsRestPose) {
    AnimationScene scene;
    Rig rig(scene);
    rig.arm->SetLocalPosition(Vector3(0.3f, 1.2f, 0));
    rig.animator->SetController(MakeController(R"({
      "parameters": [ { "name": "Rest", "type": "Trigger" } ],
      "layers": [ { "states": [ )" + HoldYaw("Side", 90) +
                                               R"(, { "name": "Empty" } ],
        "transitions": [ { "from": "Side", "to": "Empty", "conditions": [ { "parameter": "Rest" } ] } ] } ] })"));
    scene.Advance();
    rig.free->SetLocalPosition(Vector3(5, 0, 0));
    // The arm was at 0.3 when the controller was set. If the animator wrote back an earlier
    // position, the check below would find 0.3 and not 0.4.
    rig.arm->SetLocalPosition(Vector3(0.4f, 1.2f, 0));
    scene.Advance();
    EXPECT_NEAR(Yaw(rig.arm), 90.0f, 0.01f);
    EXPECT_EQ(rig.arm->LocalPosition(), Vector3(0.4f, 1.2f, 0)) << "positions are not animated";
    EXPECT_EQ(rig.free->LocalPosition(), Vector3(5, 0, 0));

    // This transition has no duration, so one step is enough to leave Side completely and give the
    // arm back its unturned rotation.
    rig.animator->SetTrigger("Rest");
    scene.Advance();
    EXPECT_NEAR(Yaw(rig.arm), 0.0f, 0.01f);
}

TEST(AnimatorPose, ALaterLayerOverridesTheBonesItAnimatesByItsWeight) {
    AnimationScene scene;
    Rig rig(scene);
    rig.animator->SetController(MakeController(R"({
      "layers": [ { "name": "Base", "states": [ )" +
                                               HoldYaw("Ahead", 0) + R"( ] },
                  { "name": "Arms", "weight": 0.5, "states": [ )" +
                                               HoldYaw("Side", 90) + " ] } ] }"));
    // The upper layer pulls the arm half of the way from 0 to 90 degrees; at weight 1 nothing of
    // the lower layer's angle is left.
    scene.Advance();
    EXPECT_NEAR(Yaw(rig.arm), 45.0f, 0.01f);
    rig.animator->SetLayerWeight(1, 1.0f);
    scene.Advance();
    EXPECT_NEAR(Yaw(rig.arm), 90.0f, 0.01f);
}

TEST(AnimatorPose, ADisabledAnimatorOrAnInactiveObjectDoesNotAdvanceButKeepsParameterWrites) {
    const char* const controller = R"({
      "parameters": [ { "name": "Go", "type": "Trigger" } ],
      "layers": [ { "states": [ { "name": "A", "clip": { "length": 1, "loop": true } }, { "name": "B" } ],
        "transitions": [ { "from": "A", "to": "B", "conditions": [ { "parameter": "Go" } ] } ] } ] })";
    for (bool deactivateObject : {false, true}) {
        SCOPED_TRACE(deactivateObject ? "object inactive" : "animator disabled");
        AnimationScene scene;
        Animator* animator = scene.MakeAnimated("Body", MakeController(controller));
        scene.Advance(2);
        if (deactivateObject)
            animator->GetGameObject()->SetActive(false);
        else
            animator->SetEnabled(false);
        animator->SetTrigger("Go");
        // Playback stood at 0.25 after two steps. Had these four counted, it would be at 0.75, or
        // the trigger would have led to B.
        scene.Advance(4);
        EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo(0).normalizedTime, 0.25f);
        EXPECT_TRUE(animator->GetCurrentStateInfo(0).IsName("A"));
        EXPECT_TRUE(animator->GetBool("Go"));

        if (deactivateObject)
            animator->GetGameObject()->SetActive(true);
        else
            animator->SetEnabled(true);
        // The trigger set while nothing advanced is still pending, so the first step afterwards
        // takes the transition.
        scene.Advance();
        EXPECT_TRUE(animator->GetCurrentStateInfo(0).IsName("B"));
    }
}

TEST(AnimatorPose, PlaybackFollowsTheSpeedFactorAndTheChosenClock) {
    struct Case {
        const char* name;
        float speed;
        engine::AnimatorUpdateMode mode;
        float timeScale;
        float expected;  // normalised time after 2 frames of 1/8 s
    };
    // The clip lasts 1 s, so normalised time equals seconds played: 0.25 times speed times time
    // scale, with a negative speed counting as 0. Half time scale gives 0.25 * 0.5 = 0.125; the
    // unscaled clock leaves the time scale out.
    const Case cases[] = {
        {"normal", 1, engine::AnimatorUpdateMode::Normal, 1, 0.25f},
        {"double speed", 2, engine::AnimatorUpdateMode::Normal, 1, 0.5f},
        {"zero speed holds", 0, engine::AnimatorUpdateMode::Normal, 1, 0.0f},
        {"negative speed holds", -1, engine::AnimatorUpdateMode::Normal, 1, 0.0f},
        {"half time scale", 1, engine::AnimatorUpdateMode::Normal, 0.5f, 0.125f},
        {"paused game", 1, engine::AnimatorUpdateMode::Normal, 0, 0.0f},
        {"unscaled clock while paused", 1, engine::AnimatorUpdateMode::UnscaledTime, 0, 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnimationScene scene;
        Animator* animator = scene.MakeAnimated("Body", MakeController(R"({
          "layers": [ { "states": [ { "name": "A", "clip": { "length": 1, "loop": true } } ] } ] })"));
        animator->SetSpeed(c.speed);
        animator->SetUpdateMode(c.mode);
        engine::Time::SetTimeScale(c.timeScale);
        scene.Advance(2);
        EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo(0).normalizedTime, c.expected);
    }
}
