/*
 * Plays the Demo scene from input to movement. The fixture loads the scene with a scripted source
 * attached; one test swaps that for a recorded input log and checks where the character, runner
 * and cameras end up, the other taps and swipes by script and reads the follow camera's offset
 * after each gesture.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/AssetPaths.h"
#include "engine/input/Input.h"
#include "engine/input/InputLogSource.h"
#include "engine/input/Screen.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "game/kit/camera/KelTargetPositionFollower.h"
#include "tests/kit/KitTestSupport.h"

using engine::Vector3;

namespace {

/// The Demo scene of the game's assets, loaded the way the game loads a scene, fed by a script or a log.
class DemoSceneTest : public ::testing::Test {
protected:
    // Screen and input are global, so they are reset and given their source before the scene
    // loads. The step then runs the scene's first frame, after which the tests can look up its
    // objects.
    void SetUp() override {
        engine::Screen::Reset();
        engine::Input::Reset();
        engine::Input::SetSource(&script);
        engine::SceneManager::SetBuildList({engine::BuildScene{"Demo", "Demo"}});
        engine::SceneManager::LoadScene("Demo");
        ctx.Step();
        scene = engine::SceneManager::GetSceneByName("Demo");
    }
    // Input and the build list outlive the fixture, so neither may keep pointing at the script or
    // the Demo scene.
    void TearDown() override {
        engine::Input::SetSource(nullptr);
        engine::SceneManager::SetBuildList({});
    }

    engine::Transform* Find(const std::string& name) const {
        engine::GameObject* go = engine::GameObject::Find(name);
        return go != nullptr ? go->GetTransform() : nullptr;
    }

    test::SceneContext ctx;
    kit_test::GameAssets assets;
    engine::ScriptedInputSource script;
    engine::Scene scene;
};

}  // namespace

TEST_F(DemoSceneTest, TheCommittedInputLogWalksTheDemoCharacterSteersTheRunnerAndTheCamerasFollow) {
    engine::InputLogSource log;
    std::string error;
    ASSERT_TRUE(log.Load((engine::AssetPaths::Root() / "InputLogs/Demo.jsonl").string(), error)) << error;
    engine::Input::SetSource(&log);
    engine::Transform* character = Find("DemoCharacter");
    engine::Transform* rig = Find("CameraRig");
    engine::Transform* runner = Find("Runner");
    ASSERT_NE(character, nullptr);
    ASSERT_NE(rig, nullptr);
    ASSERT_NE(runner, nullptr);
    const Vector3 characterStart = character->Position();
    const float runnerYaw = runner->EulerAngles().y;
    // With the one step in SetUp the scene has then run 240 frames.
    ctx.Step(239);
    EXPECT_GT(Vector3::Distance(character->Position(), characterStart), 3.0f);
    // The rig followed, trailing a running character by about its speed times the smoothing time.
    EXPECT_LT(Vector3::Distance(rig->Position(), character->Position()), 1.0f);
    EXPECT_GT(Vector3::Distance(rig->Position(), characterStart), 3.0f);
    // DeltaAngle gives the signed shortest turn, so crossing 360 does no harm: from 350 to 20
    // counts as 30, not -330.
    EXPECT_GT(engine::Mathf::DeltaAngle(runnerYaw, runner->EulerAngles().y), 20.0f);  // the joystick turned it right
    engine::Transform* camera = Find("FollowCamera");
    // The camera aims at the runner's position plus the standard offset; the 3 units leave room
    // for it lagging behind.
    EXPECT_LT(Vector3::Distance(camera->Position(), runner->Position() + Vector3(0, 9.1f, -7.5f)), 3.0f);
}

TEST_F(DemoSceneTest, TheSetAndResetButtonsAndUpAndDownSwipesSwitchTheFollowCamerasPreset) {
    auto* follower = Find("FollowCamera")->GetComponent<KelTargetPositionFollower>();
    ASSERT_NE(follower, nullptr);
    const Vector3 standard(0, 9.1f, -7.5f);
    const Vector3 side(1, 9.1f, -12.5f);
    struct Case {
        const char* what;
        engine::Vector2 from, to;
        Vector3 offset;
    };
    // The Set button's centre is 120 px in from the right and 230 up, Reset's 110 up (a 720 x 1280 screen).
    const Case cases[] = {
        {"Set", {600, 230}, {600, 230}, side},
        {"Set again keeps the view", {600, 230}, {600, 230}, side},
        {"Reset", {600, 110}, {600, 110}, standard},
        {"a swipe up in the view", {360, 300}, {360, 520}, side},
        {"a sideways swipe changes nothing", {200, 400}, {500, 450}, side},
        {"a swipe down", {360, 520}, {360, 300}, standard},
        {"a drag from the joystick is no swipe", {180, 180}, {180, 500}, standard},
    };
    // The rows share one follower and depend on their order. The sideways swipe expects `side`
    // only because the swipe before it set that, and the joystick drag expects `standard` from the
    // swipe down. That drag rises 320 px, more than the 220 px of the accepted swipe, so it is
    // where it starts that rules it out.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        script.Press(c.from);
        ctx.Step();
        // The finger travels in four equal steps, 55 px a frame for the swipe up from 300 to 520.
        // A button row has equal ends, so it stays put and acts as a tap.
        for (int i = 1; i <= 4; ++i) {
            script.MoveTo(engine::Vector2::Lerp(c.from, c.to, i / 4.0f));
            ctx.Step();
        }
        script.Release();
        ctx.Step();
        EXPECT_LT(Vector3::Distance(follower->Offset(), c.offset), 1e-4f);
    }
}
