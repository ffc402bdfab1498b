/*
 * Drives the static engine::Input from a scripted source and checks what stepping a frame makes of
 * it: touches, the mouse that the primary contact also acts as, pointer axes, tap counts and key
 * edges. Each test changes the script and then calls ctx.Step, since the asserted readings belong
 * to the frame just stepped. Edges such as a button going down or a touch ending last one frame,
 * so the number of steps between a script change and an assertion is part of what is tested.
 */
#include <vector>

#include "engine/core/Log.h"
#include "tests/input/InputTestSupport.h"

namespace {

using engine::Input;
using engine::Touch;
using engine::TouchPhase;
using engine::Vector2;

class TouchTest : public test::ScriptedInputTest {};

TEST_F(TouchTest, APrimaryContactGoesThroughBeganMovedStationaryAndEndedWithDeltas) {
    enum class Act { Press, Move, Hold, Release };
    struct Step {
        Act act;
        Vector2 to;
        TouchPhase phase;
        Vector2 delta;
        // Counts from the last change of the contact, not from the previous frame: after the first
        // Move two Holds give 1 and 2, the next Move 3, and the Move after that 1 again.
        float deltaTime;  // in frames
        Vector2 position;
    };
    const std::vector<Step> steps = {
        {Act::Press, {100, 200}, TouchPhase::Began, {0, 0}, 0, {100, 200}},
        {Act::Move, {110, 205}, TouchPhase::Moved, {10, 5}, 1, {110, 205}},
        {Act::Hold, {}, TouchPhase::Stationary, {0, 0}, 1, {110, 205}},
        {Act::Hold, {}, TouchPhase::Stationary, {0, 0}, 2, {110, 205}},
        {Act::Move, {90, 205}, TouchPhase::Moved, {-20, 0}, 3, {90, 205}},
        {Act::Move, {90, 300}, TouchPhase::Moved, {0, 95}, 1, {90, 300}},
        {Act::Release, {}, TouchPhase::Ended, {0, 0}, 1, {90, 300}},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step& s = steps[i];
        // Hold has no branch: with the script left alone the contact stays down in place, which is
        // what makes it Stationary.
        if (s.act == Act::Press)
            script.Press(s.to);
        else if (s.act == Act::Move)
            script.MoveTo(s.to);
        else if (s.act == Act::Release)
            script.Release();
        ctx.Step();
        SCOPED_TRACE("step " + std::to_string(i));
        // Fatal, because GetTouch(0) below needs a listed touch.
        ASSERT_EQ(Input::TouchCount(), 1);
        const Touch t = Input::GetTouch(0);
        EXPECT_EQ(t.phase, s.phase);
        EXPECT_EQ(t.fingerId, 0);
        EXPECT_FLOAT_EQ(t.position.x, s.position.x);
        EXPECT_FLOAT_EQ(t.position.y, s.position.y);
        EXPECT_FLOAT_EQ(t.deltaPosition.x, s.delta.x);
        EXPECT_FLOAT_EQ(t.deltaPosition.y, s.delta.y);
        // The slack absorbs float rounding in summed frame times, yet it is far below one frame
        // (about 0.0167), so a wrong frame count still fails.
        EXPECT_NEAR(t.deltaTime, s.deltaTime * kFrame, 1e-5);
    }
    ctx.Step();
    EXPECT_EQ(Input::TouchCount(), 0) << "an ended touch is listed for exactly one frame";
}

TEST_F(TouchTest, ACancelledContactEndsAsCanceledForOneFrameAndReleasesMouseButtonZero) {
    script.Press({50, 60});
    ctx.Step(3);
    script.Cancel();
    ctx.Step();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    // Pins the number as well as the name, so reordering the enumerators is noticed.
    EXPECT_EQ(static_cast<int>(Input::GetTouch(0).phase), 4);
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    ctx.Step();
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

TEST_F(TouchTest, ThePrimaryContactIsBothTouchZeroAndMouseButtonZeroAtTheMousePosition) {
    script.Press({300, 400});
    ctx.Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::MousePosition(), engine::Vector3(300, 400, 0));

    script.MoveTo({320, 380});
    ctx.Step();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::MousePosition(), engine::Vector3(320, 380, 0));
    // 20 px right reads as 2.0 and 20 px towards smaller y as -2.0, so the axes give 0.1 per pixel
    // moved in this frame.
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 2.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -2.0f);

    script.Release();
    ctx.Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::MousePosition(), engine::Vector3(320, 380, 0)) << "the pointer stays where it was lifted";
}

TEST_F(TouchTest, MouseButtonsOneAndTwoAreMouseOnlyAndMakeNoTouches) {
    // Set on the raw state because Press would make a contact, and that would be listed as a
    // touch.
    script.State().mouseButtons[1] = true;
    ctx.Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_FALSE(Input::GetMouseButton(2));
    EXPECT_EQ(Input::TouchCount(), 0);
    script.State().mouseButtons[1] = false;
    ctx.Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(1));
}

TEST_F(TouchTest, AHoveringPointerMovesTheMouseAxesWithoutTouches) {
    script.State().hasPointer = true;
    script.State().pointerPosition = {100, 100};
    ctx.Step();
    // The first position was stepped on its own to give a starting point, so this frame's movement
    // is 30 and -10 px, read as 3.0 and -1.0.
    script.State().pointerPosition = {130, 90};
    ctx.Step();
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::MousePosition(), engine::Vector3(130, 90, 0));
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 3.0f);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse Y"), -1.0f);
    ctx.Step();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.0f);
}

TEST_F(TouchTest, FurtherFingersAreListedInTheOrderTheyBeganAndKeepTheirIds) {
    script.Press({10, 10});
    ctx.Step();
    // 42 is the source's id for the finger. Input hands out its own ids, here 1 because the
    // primary contact holds 0.
    script.PressFinger(42, {200, 200});
    ctx.Step();
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    EXPECT_FALSE(Input::GetMouseButtonDown(0)) << "a further finger is not mouse button 0";

    script.Release();
    ctx.Step();
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);

    // With the ended touch gone the list closes up, so from here a touch's index and its fingerId
    // differ.
    ctx.Step();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1) << "the remaining finger becomes touch 0 with its own id";
    EXPECT_FALSE(Input::GetMouseButton(0));

    script.PressFinger(7, {300, 300});
    ctx.Step();
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 0) << "the smallest free id is reused";

    // Takes the source's id again, not the fingerId 1 that Input reports for the same finger.
    script.CancelFinger(42);
    ctx.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);
}

TEST_F(TouchTest, QuickTapsAtTheSamePlaceCountUpAndAPauseStartsOver) {
    // Reads the count in the frame of the press. After the release one step lists the ended touch
    // and a second clears it, so that index 0 is the new contact on the next tap.
    auto tap = [&](Vector2 at) {
        script.Press(at);
        ctx.Step();
        const int count = Input::GetTouch(0).tapCount;
        script.Release();
        ctx.Step(2);
        return count;
    };
    EXPECT_EQ(tap({100, 100}), 1);
    EXPECT_EQ(tap({102, 101}), 2);
    EXPECT_EQ(tap({101, 99}), 3);
    EXPECT_EQ(tap({500, 900}), 1) << "far away";
    // A second of waiting at an unchanged place, so that time alone can be what restarts the
    // count.
    ctx.Step(60);
    EXPECT_EQ(tap({500, 900}), 1) << "after a pause";
}

TEST_F(TouchTest, AskingForATouchThatDoesNotExistIsReportedAndGivesADefaultTouch) {
    engine::LogCapture log;
    const Touch t = Input::GetTouch(3);
    // The primary contact also has id 0, so the id alone does not tell a default touch from a real
    // one.
    EXPECT_EQ(t.fingerId, 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "index 3 is out of range"));
}

TEST_F(TouchTest, KeysReportDownHeldAndUpEdges) {
    script.SetKey(engine::KeyCode::Space, true);
    ctx.Step();
    EXPECT_TRUE(Input::GetKeyDown(engine::KeyCode::Space));
    EXPECT_TRUE(Input::GetKey(engine::KeyCode::Space));
    EXPECT_TRUE(Input::AnyKeyDown());
    ctx.Step();
    EXPECT_FALSE(Input::GetKeyDown(engine::KeyCode::Space));
    EXPECT_TRUE(Input::AnyKey());
    EXPECT_FALSE(Input::AnyKeyDown());
    script.SetKey(engine::KeyCode::Space, false);
    ctx.Step();
    EXPECT_TRUE(Input::GetKeyUp(engine::KeyCode::Space));
    EXPECT_FALSE(Input::AnyKey());
}

}  // namespace
