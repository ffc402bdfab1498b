/*
 * Feeds scripted finger movement through to axis values, and axis values through to an object's
 * motion, checking the numbers at each stage. The touch tests step the frame clock and then read
 * the axes, so a value belongs to the frame just stepped. The steering tests call Steer by hand
 * after a step and compare the transform's absolute position and yaw. In horizontal mode the two
 * halves meet, because a moving touch then replaces the value passed in.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/math/Quaternion.h"
#include "engine/scene/Objects.h"
#include "game/kit/input/KelInputUtil.h"
#include "game/kit/steering/VexJoystickSteerController.h"
#include "game/kit/steering/VexSteerController.h"
#include "tests/kit/KitTestSupport.h"

using engine::Vector2;
using engine::Vector3;

namespace {

class TouchAxisTest : public test::ScriptedInputTest {};

}  // namespace

// An axis is the movement's length times speed times frame time, limited to 1, with the sign of
// its own component; a zero component gives 0. For {1, 10} the length is 10.0499, so both axes
// read 10.0499 * 3 / 60 = 0.50249, while {-90, 30} would give 4.74 and stops at 1.
TEST_F(TouchAxisTest, TheFirstTouchsMovementThisFrameGivesBothAxesTheWholeLengthWithTheirOwnSign) {
    struct Case {
        const char* what;
        int restFrames;  // frames the finger stays still before the move
        Vector2 move;
        float horizontal;
        float vertical;
    };
    // Speed 3 at 1/60 s a frame: 10 px is 0.5.
    const Case cases[] = {
        {"no movement", 0, {0, 0}, 0, 0},
        {"10 px right", 0, {10, 0}, 0.5f, 0},
        {"10 px down", 0, {0, -10}, 0, -0.5f},
        {"a diagonal gives both axes the whole length", 0, {6, -8}, 0.5f, -0.5f},
        {"mostly up with a little right is a large right", 0, {1, 10}, 0.50249f, 0.50249f},
        {"a fast swipe saturates", 0, {-90, 30}, -1, 1},
        {"1 px after a one-second rest is small, not a full axis", 60, {1, 0}, 0.05f, 0},
        {"10 px after a rest is as after none", 120, {10, 0}, 0.5f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        script.Press({300, 300});
        ctx.Step();
        ctx.Step(c.restFrames);
        script.MoveTo(Vector2(300, 300) + c.move);
        ctx.Step();
        EXPECT_NEAR(KelInputUtil::GetCrossPlatformHorizontalAxis(3), c.horizontal, 1e-4f);
        EXPECT_NEAR(KelInputUtil::GetCrossPlatformVerticalAxis(3), c.vertical, 1e-4f);
        script.Release();
        ctx.Step();
    }
}

TEST_F(TouchAxisTest, NoTouchAFingerAtRestAndAPositionThatIsNotANumberAllReadZero) {
    EXPECT_EQ(KelInputUtil::GetCrossPlatformHorizontalAxis(3), 0.0f);
    script.Press({300, 300});
    ctx.Step(2);
    EXPECT_EQ(KelInputUtil::GetCrossPlatformHorizontalAxis(3), 0.0f);
    EXPECT_EQ(KelInputUtil::GetCrossPlatformVerticalAxis(3), 0.0f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    script.MoveTo({nan, nan});
    ctx.Step();
    // EXPECT_EQ against 0 also catches a NaN that slips through, since NaN equals nothing.
    EXPECT_EQ(KelInputUtil::GetCrossPlatformHorizontalAxis(3), 0.0f);
    EXPECT_EQ(KelInputUtil::GetCrossPlatformVerticalAxis(3), 0.0f);
}

namespace {

// Scripted input is needed here too, because horizontal steering looks at touches as well as at
// its arguments.
class SteeringTest : public test::ScriptedInputTest {
protected:
    VexSteerController* MakeSteer(VexSteerMode mode, bool rotatable, float speed, float rotateSpeed) {
        auto* steer = ctx.Make("Steered")->AddComponent<VexSteerController>();
        steer->SetSteerMode(mode);
        steer->SetIsRotatable(rotatable);
        steer->SetCurrentSpeed(speed);
        steer->SetRotateSpeed(rotateSpeed);
        return steer;
    }
};

}  // namespace

TEST_F(SteeringTest, EachSteerModeMovesAndTurnsAsItSays) {
    struct Case {
        const char* what;
        VexSteerMode mode;
        bool rotatable;
        float h, v;
        Vector3 moved;  // after one 1/60 s frame at speed 6 and 90 degrees per second
        float yaw;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // One frame gives 6 / 60 = 0.1 units of travel and 90 / 60 = 1.5 degrees of turn.
    const float step = 6.0f / 60.0f;
    const float turn = 90.0f / 60.0f;
    const float turned = turn * engine::Mathf::Deg2Rad;
    // AllDirections faces its heading at once: h = 1 gives yaw 90, not the 1.5 degrees of one
    // frame's turn. Its axes are limited singly, so (-1, 1) covers 0.1 on x and on z. Horizontal
    // runs forward whether v is 0 or 1. Turning before moving shows in x: 0.1 * sin(1.5 degrees) =
    // 0.0026, where moving first would leave 0.
    const Case cases[] = {
        {"all directions faces and moves along (h, 0, v)", VexSteerMode::AllDirections, true, 1, 0, {step, 0, 0}, 90},
        {"all directions with both axes 0 stays", VexSteerMode::AllDirections, true, 0, 0, {0, 0, 0}, 0},
        {"all directions without turning slides", VexSteerMode::AllDirections, false, -1, 1, {-step, 0, step}, 0},
        {"axes beyond 1 are limited", VexSteerMode::AllDirections, false, 0, 7, {0, 0, step}, 0},
        {"horizontal runs forward with axis 0", VexSteerMode::Horizontal, true, 0, 1, {0, 0, step}, 0},
        {"horizontal turns first, then runs along the new forward",
         VexSteerMode::Horizontal,
         true,
         1,
         0,
         {step * std::sin(turned), 0, step * std::cos(turned)},
         turn},
        {"horizontal without turning slides sideways", VexSteerMode::Horizontal, false, -1, 0, {-step, 0, step}, 0},
        {"an axis that is not a number reads 0", VexSteerMode::Horizontal, true, nan, 0, {0, 0, step}, 0},
        {"vertical does nothing", VexSteerMode::Vertical, true, 1, 1, {0, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VexSteerController* steer = MakeSteer(c.mode, c.rotatable, 6, 90);
        ctx.Step();
        steer->Steer(c.h, c.v);
        const engine::Transform* t = steer->GetTransform();
        EXPECT_NEAR(t->Position().x, c.moved.x, 1e-5f);
        EXPECT_NEAR(t->Position().y, c.moved.y, 1e-5f);
        EXPECT_NEAR(t->Position().z, c.moved.z, 1e-5f);
        // Yaw is compared as a shortest angle, so a reading just under 360 matches an expected 0.
        EXPECT_NEAR(engine::Mathf::DeltaAngle(t->EulerAngles().y, c.yaw), 0.0f, 1e-3f);
        engine::DestroyImmediate(steer->GetGameObject());
    }
}

TEST_F(SteeringTest, InHorizontalModeAMovingTouchOverridesTheGivenValueForThatFrame) {
    // Speed 0 leaves only rotation to observe, and 60 degrees per second makes a full axis worth 1
    // degree a frame.
    VexSteerController* steer = MakeSteer(VexSteerMode::Horizontal, true, 0, 60);
    script.Press({300, 300});
    ctx.Step();
    script.MoveTo({310, 300});  // axis 0.5 from the touch
    ctx.Step();
    steer->Steer(-1, 0);
    EXPECT_NEAR(steer->GetTransform()->EulerAngles().y, 0.5f * 60 / 60, 1e-3f);
    ctx.Step();  // the finger rests: the given value steers again
    steer->Steer(-1, 0);
    // The turns add up: 0.5 degrees from the touch and -1 from the argument leave -0.5, even if
    // the Euler angle reads 359.5.
    EXPECT_NEAR(engine::Mathf::DeltaAngle(0, steer->GetTransform()->EulerAngles().y), 0.5f - 1.0f, 1e-3f);
}

TEST_F(SteeringTest, AJoystickSteerControllerWithoutAJoystickWarnsOnceAndStaysPut) {
    // Capturing begins before the component exists, so a warning given on creation would count
    // towards the one expected.
    engine::LogCapture log;
    auto* steer = ctx.Make("Steered")->AddComponent<VexJoystickSteerController>();
    steer->SetCurrentSpeed(5);
    for (int i = 0; i < 5; ++i) {
        ctx.Step();
        steer->Steer();
    }
    EXPECT_TRUE(steer->GetTransform()->Position().Equals(Vector3::Zero()));
    EXPECT_EQ(kit_test::Warnings(log, "no on-screen joystick"), 1);
}

TEST(TransformRotate, TurnsAboutAnAxisOfItsOwnFrameOrOfTheWorld) {
    test::SceneContext ctx;
    engine::GameObject* parent = ctx.Make("Parent");
    parent->GetTransform()->SetRotation(engine::Quaternion::Euler(0, 90, 0));
    engine::Transform* t = ctx.Make("Child", parent)->GetTransform();
    t->SetLocalRotation(engine::Quaternion::Euler(0, 0, 0));
    struct Case {
        const char* what;
        Vector3 axis;
        float angle;
        engine::Space space;
        Vector3 forward;  // world forward afterwards
    };
    // The parent's yaw of 90 makes the child's forward world +x. Own up and world up are the same
    // axis here, so the two x-axis cases tell the spaces apart: 90 degrees about own right gives
    // (0, -1, 0), while about world x the nose lies on the axis and stays (1, 0, 0).
    const Case cases[] = {
        {"own up", {0, 1, 0}, 90, engine::Space::Self, {0, 0, -1}},
        {"world up", {0, 1, 0}, -90, engine::Space::World, {0, 0, 1}},
        {"own right tips the nose down", {1, 0, 0}, 90, engine::Space::Self, {0, -1, 0}},
        {"world x: the nose is already along x", {1, 0, 0}, 90, engine::Space::World, {1, 0, 0}},
        {"a zero axis turns nothing", {0, 0, 0}, 45, engine::Space::Self, {1, 0, 0}},
        {"a whole turn is no turn", {0, 1, 0}, 360, engine::Space::Self, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        t->SetLocalRotation(engine::Quaternion::Identity());
        t->Rotate(c.axis, c.angle, c.space);
        EXPECT_LT(Vector3::Distance(t->Forward(), c.forward), 1e-5f);
    }
}
