/*
 * Drives the Horizontal and Vertical axes through scripted keys and stick positions and checks
 * both the smoothed and the raw reading. A test sets the scripted device first and then steps the
 * scene, because a change shows in the axes after the step that samples it. At the default step of
 * 1/60 s a held key moves the smoothed value by 3/60 = 0.05 a frame, while the raw value jumps
 * straight to its end.
 */
#include <algorithm>

#include "engine/core/Log.h"
#include "tests/input/InputTestSupport.h"

namespace {

using engine::Input;
using engine::KeyCode;

class AxisTest : public test::ScriptedInputTest {};

TEST_F(AxisTest, AKeyHeldForKFramesGivesThreeKOverSixtyUpToOne) {
    // 19 frames give 0.95 and 20 reach exactly 1, so 21 and 40 check that the value stops there.
    for (int k : {1, 2, 5, 10, 19, 20, 21, 40}) {
        SCOPED_TRACE("k = " + std::to_string(k));
        script.ReleaseAll();
        // A fall from 1 takes 20 frames, so 30 bring the axis to rest before the next k.
        ctx.Step(30);
        ASSERT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.0f);
        script.SetKey(KeyCode::RightArrow, true);
        ctx.Step(k);
        EXPECT_NEAR(Input::GetAxis("Horizontal"), std::min(1.0f, 3.0f * k / 60.0f), 1e-5);
        EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
    }
}

TEST_F(AxisTest, AReleasedKeyReturnsToZeroAtGravityThree) {
    script.SetKey(KeyCode::W, true);
    ctx.Step(30);
    ASSERT_FLOAT_EQ(Input::GetAxis("Vertical"), 1.0f);
    script.SetKey(KeyCode::W, false);
    // The value is zero from j = 20 on; the last five frames check that it does not go below.
    for (int j = 1; j <= 25; ++j) {
        ctx.Step();
        EXPECT_NEAR(Input::GetAxis("Vertical"), std::max(0.0f, 1.0f - 3.0f * j / 60.0f), 1e-5) << "frame " << j;
        EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), 0.0f);
    }
}

TEST_F(AxisTest, PressingTheOppositeDirectionSnapsToZeroBeforeMoving) {
    script.SetKey(KeyCode::D, true);
    ctx.Step(30);
    script.SetKey(KeyCode::D, false);
    script.SetKey(KeyCode::A, true);
    ctx.Step();
    // Without the snap one frame would only lower 1 to 0.95. With it the value restarts from 0 and
    // reaches -0.05.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -3.0f / 60.0f, 1e-6);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), -1.0f);
}

TEST_F(AxisTest, ValuesInsideTheDeadZoneReadZeroWhileTheRawValueIsFull) {
    script.SetKey(KeyCode::UpArrow, true);
    ctx.Step(1, 0.0002);  // 3 units/s for 0.2 ms: 0.0006, inside the 0.001 dead zone
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.0f);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), 1.0f);
    // 0.0012 after the second step shows that the dead zone hid the first 0.0006 from the reading
    // but did not discard it.
    ctx.Step(1, 0.0002);
    EXPECT_NEAR(Input::GetAxis("Vertical"), 0.0012f, 1e-6);
}

TEST_F(AxisTest, EachKeyDrivesItsAxisInItsDirection) {
    struct Case {
        KeyCode key;
        const char* axis;
        float sign;
    };
    const Case cases[] = {
        {KeyCode::RightArrow, "Horizontal", 1}, {KeyCode::D, "Horizontal", 1},
        {KeyCode::LeftArrow, "Horizontal", -1}, {KeyCode::A, "Horizontal", -1},
        {KeyCode::UpArrow, "Vertical", 1},      {KeyCode::W, "Vertical", 1},
        {KeyCode::DownArrow, "Vertical", -1},   {KeyCode::S, "Vertical", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.axis) + " key " + engine::EnumToText(c.key));
        script.ReleaseAll();
        ctx.Step(30);
        script.SetKey(c.key, true);
        ctx.Step(2);
        // Two frames at 0.05 each.
        EXPECT_NEAR(Input::GetAxis(c.axis), c.sign * 0.1f, 1e-6);
        EXPECT_FLOAT_EQ(Input::GetAxisRaw(c.axis), c.sign);
    }
}

TEST_F(AxisTest, BothDirectionsHeldCancelOut) {
    script.SetKey(KeyCode::LeftArrow, true);
    script.SetKey(KeyCode::RightArrow, true);
    ctx.Step(5);
    // If one of the keys won, five frames would have moved the value to 0.25 or -0.25.
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
}

TEST_F(AxisTest, TheGamepadStickGivesItsValueAtOnceOutsideTheDeadZone) {
    script.SetStick({0.5f, -0.25f});
    ctx.Step();
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.5f);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), -0.25f);
    // The stick's value is not smoothed on the way back either: a falling key axis would still
    // read 0.45 after this frame.
    script.SetStick({0.0005f, 0.0f});
    ctx.Step();
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.0f);
}

TEST_F(AxisTest, AnUnknownAxisIsReportedOnceAndReadsZero) {
    engine::LogCapture log;
    EXPECT_FLOAT_EQ(Input::GetAxis("Jump"), 0.0f);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Jump"), 0.0f);
    // The count covers both reads above, so the raw read must not report the same name again.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "\"Jump\""));
}

}  // namespace
