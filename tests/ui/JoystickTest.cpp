/*
 * Checks an on-screen joystick by pressing, dragging and lifting a simulated finger, then
 * comparing its reading and the place of its handle or ring with numbers worked out by hand. Each
 * test builds its own scene, adds the joystick with its parts, and calls Step before the first
 * press. The reading is the finger's offset from the ring's centre divided by half the ring's
 * width, so that centre and radius lie behind every expected value. The first three tests keep the
 * ring fixed, while the last two let it move to or after the finger.
 */
#include <gtest/gtest.h>

#include "engine/ui/Joystick.h"
#include "tests/ui/UiTestScene.h"

using engine::AxisOptions;
using engine::Joystick;
using engine::JoystickType;
using engine::RectTransform;
using engine::Vector2;

namespace {

// A 300 x 300 joystick whose centre is at (200, 200), with a 100 x 100 handle anchored at its centre.
struct Stick {
    // The corner (50, 50) plus half of 300 gives the centre (200, 200) that kCentre repeats, so
    // the two must change together. Half the width, 150, is the radius the tests divide by. The
    // handle's position is left unset, so it starts at the centre of its parent.
    explicit Stick(test::UiTestScene& ui) {
        engine::Canvas* canvas = ui.MakeCanvas("Canvas");
        engine::Image* area = ui.MakeImage("Joystick", canvas, Vector2(50, 50), Vector2(300, 300));
        area->SetShape(engine::ImageShape::Ellipse);
        joystick = area->GetGameObject()->AddComponent<Joystick>();
        handle = RectTransform::Of(*ui.ctx.Make("Handle", area->GetGameObject()));
        handle->SetSizeDelta(Vector2(100, 100));
        joystick->SetHandle(handle);
        ui.Step();
    }
    Joystick* joystick;
    RectTransform* handle;
};

constexpr Vector2 kCentre{200, 200};

}  // namespace

TEST(OnScreenJoystick, ReadingsAreTheFingersOffsetOverTheRadiusLimitedToOneWithTheDeadZoneAndAxisOptions) {
    struct Case {
        const char* what;
        Vector2 offset;
        float deadZone;
        AxisOptions axes;
        Vector2 expected;
    };
    // With a radius of 150, (30, -60) reads (0.2, -0.4). The far diagonal is about 424 long and is
    // cut to length one, which leaves 0.7071 on each axis instead of 1. (15, 15) is about 21 long,
    // or 0.14 of the radius, and so falls inside the 0.2 dead zone. (45, 0) reads its plain 0.3,
    // where rescaling from the dead zone's edge would give 0.125.
    const Case cases[] = {
        {"half right", {75, 0}, 0, AxisOptions::Both, {0.5f, 0}},
        {"diagonal inside", {30, -60}, 0, AxisOptions::Both, {0.2f, -0.4f}},
        {"far up is limited to one", {0, 600}, 0, AxisOptions::Both, {0, 1}},
        {"far diagonal keeps its direction", {300, 300}, 0, AxisOptions::Both, {0.70710678f, 0.70710678f}},
        {"inside the dead zone", {15, 15}, 0.2f, AxisOptions::Both, {0, 0}},
        {"just outside the dead zone is not rescaled", {45, 0}, 0.2f, AxisOptions::Both, {0.3f, 0}},
        {"horizontal only", {75, 75}, 0, AxisOptions::Horizontal, {0.5f, 0}},
        {"vertical only", {75, 75}, 0, AxisOptions::Vertical, {0, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::UiTestScene ui;
        Stick s(ui);
        s.joystick->SetDeadZone(c.deadZone);
        s.joystick->SetAxisOptions(c.axes);
        // The press lands on the exact centre, so the offset under test comes from the move alone.
        ui.Press(kCentre);
        ui.MoveTo(kCentre + c.offset);
        EXPECT_NEAR(s.joystick->Horizontal(), c.expected.x, 1e-4f);
        EXPECT_NEAR(s.joystick->Vertical(), c.expected.y, 1e-4f);
        EXPECT_TRUE(s.joystick->Direction() == c.expected);
        // The handle shows the reading within the radius.
        EXPECT_TRUE(s.handle->AnchoredPosition() == c.expected * 150.0f) << s.handle->AnchoredPosition();
    }
}

TEST(OnScreenJoystick, ThePressItselfReadsAndLiftingTheFingerReturnsToRest) {
    test::UiTestScene ui;
    Stick s(ui);
    // No move follows, so the full reading must come from the press: -150 / 150 = -1.
    ui.Press(kCentre + Vector2(-150, 0));
    EXPECT_TRUE(s.joystick->IsHeld());
    EXPECT_NEAR(s.joystick->Horizontal(), -1.0f, 1e-4f);
    ui.Release();
    EXPECT_FALSE(s.joystick->IsHeld());
    EXPECT_TRUE(s.joystick->Direction() == Vector2());
    EXPECT_TRUE(s.handle->AnchoredPosition() == Vector2());
}

TEST(OnScreenJoystick, AHandleRangeBelowOneKeepsTheHandleCloserButNotTheReading) {
    test::UiTestScene ui;
    Stick s(ui);
    // The range scales only where the handle is drawn: a reading of 1 puts it at 1 * 150 * 0.5 =
    // 75.
    s.joystick->SetHandleRange(0.5f);
    ui.Press(kCentre + Vector2(150, 0));
    EXPECT_NEAR(s.joystick->Horizontal(), 1.0f, 1e-4f);
    EXPECT_TRUE(s.handle->AnchoredPosition() == Vector2(75, 0));
}

TEST(OnScreenJoystick, AFloatingJoystickCentresWhereTheFingerWentDownAndHidesBetweenPresses) {
    test::UiTestScene ui;
    engine::Canvas* canvas = ui.MakeCanvas("Canvas");
    // The left half of the screen takes the finger; the ring appears under it.
    engine::Image* area = ui.MakeImage("TouchArea", canvas, Vector2(0, 0), Vector2(360, 1280));
    // The area is invisible but must still receive the press.
    area->SetColor(engine::Color::Clear());
    auto* joystick = area->GetGameObject()->AddComponent<Joystick>();
    engine::Image* ring = ui.MakeImage("Ring", area->GetRectTransform(), Vector2(30, 30), Vector2(200, 200));
    // From here the ring is measured, not the touch area: its 200 width gives a radius of 100.
    joystick->SetBackground(ring->GetRectTransform());
    joystick->SetJoystickType(JoystickType::Floating);
    ui.Step();
    EXPECT_FALSE(ring->GetGameObject()->ActiveSelf());

    // The ring was made with its centre at (130, 130). It has to jump to the finger before the
    // first reading, or this press would already read far off zero.
    ui.Press(Vector2(180, 600));
    EXPECT_TRUE(ring->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(joystick->Direction() == Vector2());
    engine::ScreenRect r = ring->GetRectTransform()->ScreenRectangle();
    EXPECT_NEAR(r.x + r.width * 0.5f, 180, 1e-3f);
    EXPECT_NEAR(r.y + r.height * 0.5f, 600, 1e-3f);
    // 50 above the new centre over a radius of 100 reads 0.5.
    ui.MoveTo(Vector2(180, 650));
    EXPECT_NEAR(joystick->Vertical(), 0.5f, 1e-4f);
    ui.Release();
    EXPECT_FALSE(ring->GetGameObject()->ActiveSelf());
}

TEST(OnScreenJoystick, ADynamicJoystickFollowsAFingerPulledBeyondItsEdge) {
    test::UiTestScene ui;
    engine::Canvas* canvas = ui.MakeCanvas("Canvas");
    engine::Image* area = ui.MakeImage("TouchArea", canvas, Vector2(0, 0), Vector2(720, 1280));
    auto* joystick = area->GetGameObject()->AddComponent<Joystick>();
    engine::Image* ring = ui.MakeImage("Ring", area->GetRectTransform(), Vector2(0, 0), Vector2(200, 200));
    joystick->SetBackground(ring->GetRectTransform());
    joystick->SetJoystickType(JoystickType::Dynamic);
    ui.Step();

    ui.Press(Vector2(300, 300));
    // The finger is 300 from the ring's centre with a radius of 100, so the ring moves the extra
    // 200 and its centre goes from 300 to 500.
    ui.MoveTo(Vector2(600, 300));
    EXPECT_NEAR(joystick->Horizontal(), 1.0f, 1e-4f);
    engine::ScreenRect r = ring->GetRectTransform()->ScreenRectangle();
    // Dragged along: the finger is on the ring's edge again.
    EXPECT_NEAR(r.x + r.width * 0.5f, 500, 1e-3f);
    // Measured from the moved centre this is (550 - 500) / 100 = 0.5. A ring left at 300 would
    // still read 1, so this step shows that the reading uses the new centre.
    ui.MoveTo(Vector2(550, 300));
    EXPECT_NEAR(joystick->Horizontal(), 0.5f, 1e-4f);
}
