#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "game/kit/input/KelInputUtil.h"
#include "game/kit/input/KelSwipeDetector.h"
#include "game/kit/steering/VexJoystickSteerController.h"
#include "tests/kit/KitTestSupport.h"
#include "tests/support/CountingAllocator.h"

using engine::KeyCode;
using engine::Vector2;
using engine::Vector3;

namespace {

/// Steers a VexJoystickSteerController every frame and reads the touch axes, as a scene script would.
class SteerEveryFrame final : public engine::Component {
    ENGINE_TYPE(SteerEveryFrame, engine::Component)
public:
    float axes = 0;

protected:
    void Update() override {
        GetComponent<VexJoystickSteerController>()->Steer();
        axes += KelInputUtil::GetCrossPlatformHorizontalAxis(3) + KelInputUtil::GetCrossPlatformVerticalAxis(3);
    }
};

}  // namespace

ENGINE_REGISTER(SteerEveryFrame, "tests.demo") {}

TEST(DemoAllocations, TheInputAndCameraKitAndTheDemoScriptsAllocateNothingFromFrameToFrame) {
    test::SceneContext ctx;
    kit_test::GameAssets assets;
    engine::ScriptedInputSource script;
    engine::Screen::Reset();
    engine::Input::Reset();
    engine::Input::SetSource(&script);
    engine::SceneManager::SetBuildList({engine::BuildScene{"Demo", "Demo"}});
    engine::SceneManager::LoadScene("Demo");
    ctx.Step();
    // The Demo scene has every kit and demo component of this folder but these.
    engine::GameObject* extras = engine::GameObject::CreateIn(engine::SceneManager::GetActiveScene(), "Extras");
    int swipes = 0;
    extras->AddComponent<KelSwipeDetector>()->OnSwipe.Add([&swipes](KelSwipeData) { ++swipes; });
    auto* steer = extras->AddComponent<VexJoystickSteerController>();
    steer->SetCurrentSpeed(2);
    extras->AddComponent<SteerEveryFrame>();

    // The keyboard character runs in a circle; a finger circles on the joystick (turning the runner, the statue
    // and the camera rig, and making swipes); the cameras follow.
    script.SetKey(KeyCode::W, true);
    script.SetKey(KeyCode::LeftShift, true);
    script.SetKey(KeyCode::D, true);
    const Vector2 joystick(180, 180);
    script.Press(joystick);
    auto circle = [&](int frame) {
        const float a = static_cast<float>(frame) * 0.2f;
        script.MoveTo(joystick + Vector2(std::cos(a), std::sin(a)) * 90.0f);
    };
    for (int frame = 0; frame < 120; ++frame) {
        circle(frame);
        ctx.Step();
    }
    engine::Transform* runner = engine::GameObject::Find("Runner")->GetTransform();
    const engine::Quaternion runnerFacing = runner->Rotation();
    const int swipesBefore = swipes;
    const std::size_t before = test::AllocationCount();
    for (int frame = 120; frame < 420; ++frame) {
        circle(frame);
        ctx.Step();
    }
    const std::size_t allocations = test::AllocationCount() - before;
    EXPECT_EQ(allocations, 0u);
    EXPECT_GT(swipes, swipesBefore) << "the swipe detector saw the circling finger";
    EXPECT_GT(engine::Quaternion::Angle(runner->Rotation(), runnerFacing), 10.0f) << "the joystick turned the runner";
    engine::Input::SetSource(nullptr);
    engine::SceneManager::SetBuildList({});
}
