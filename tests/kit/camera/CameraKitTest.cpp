/*
 * Checks the camera followers, the draggable model viewer and the guide line against values the
 * tests work out themselves. Most components are built in code on a scene with scripted input; the
 * guide line is also loaded as a prefab from the game's assets. Frames of exactly 1/60 s let
 * smoothing be compared with a parallel SmoothDamp run and a drag in pixels with an angle in
 * degrees. Line targets and smoothing settings show their effect on the next step, whereas the
 * follower's camera presets apply at once.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/assets/Resources.h"
#include "engine/effects/LineRenderer.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/Objects.h"
#include "game/kit/camera/KelTargetPositionFollower.h"
#include "game/kit/camera/VexClampedObjectRotationWithTouchAndMouse.h"
#include "game/kit/camera/VexLineRendererSetter.h"
#include "game/kit/camera/VexSmoothCameraFollow.h"
#include "tests/kit/KitTestSupport.h"

using engine::Vector2;
using engine::Vector3;

namespace {

// Passed as the maximum speed, so the reference smoothing has no speed limit.
constexpr float kInf = engine::Mathf::Infinity;

class CameraKitTest : public test::ScriptedInputTest {};

// Compares axis by axis. A tolerance of 0 asks for equal values, for cases where nothing may have
// changed at all.
void ExpectNear(const Vector3& a, const Vector3& b, float tolerance = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

}  // namespace

TEST_F(CameraKitTest, TheSmoothFollowStepsLikeTheVectorSmoothDampAndSnapsWhenSmoothingIsOff) {
    engine::Transform* target = ctx.Make("Target")->GetTransform();
    auto* follow = ctx.Make("Camera")->AddComponent<VexSmoothCameraFollow>();
    const Vector3 offset(0, 9, -7);
    follow->SetFollowOffset(offset);
    follow->SetSmoothFollow(true);
    follow->SetSmoothTime(0.5f);
    follow->SetTarget(target);
    target->SetPosition({4, 0, 2});

    // Our own reference run of the smooth-damp, frame by frame.
    Vector3 expected = Vector3::Zero();
    // SmoothDamp updates this in place, so it has to live across the frames, as the component's
    // own velocity does.
    Vector3 velocity = Vector3::Zero();
    for (int frame = 0; frame < 30; ++frame) {
        ctx.Step();
        // The camera heads for (4, 0, 2) + (0, 9, -7) = (4, 9, -5). Both runs must use the same
        // frame time, which is why the fixture spends the longer first frame beforehand.
        expected = Vector3::SmoothDamp(expected, target->Position() + offset, velocity, 0.5f, kInf, kFrame);
        ExpectNear(follow->GetTransform()->Position(), expected);
    }
    ExpectNear(follow->Velocity(), velocity);

    // Off: the next frame snaps, and the velocity is left as it was.
    follow->SetSmoothFollow(false);
    ctx.Step();
    ExpectNear(follow->GetTransform()->Position(), target->Position() + offset, 0);
    ExpectNear(follow->Velocity(), velocity, 0);

    // Back on: it resumes with the carried velocity.
    follow->SetSmoothFollow(true);
    target->SetPosition({-3, 0, 5});
    // The position is taken over from the snap but velocity is not reset, so a component that
    // cleared its velocity while smoothing was off would differ in this one step.
    expected = follow->GetTransform()->Position();
    ctx.Step();
    expected = Vector3::SmoothDamp(expected, target->Position() + offset, velocity, 0.5f, kInf, kFrame);
    ExpectNear(follow->GetTransform()->Position(), expected);
}

TEST_F(CameraKitTest, WithoutATargetBothFollowersStayAndKeepTheirVelocity) {
    engine::GameObject* targetObject = ctx.Make("Target");
    auto* follow = ctx.Make("Camera")->AddComponent<VexSmoothCameraFollow>();
    follow->SetSmoothFollow(true);
    follow->SetTarget(targetObject->GetTransform());
    auto* follower = ctx.Make("Follower")->AddComponent<KelTargetPositionFollower>();
    follower->SetTarget(targetObject->GetTransform());
    follower->SetOffset({0, 9.1f, -7.5f});
    targetObject->GetTransform()->SetPosition({10, 0, 0});
    ctx.Step(3);
    // Recorded just before the target goes and compared with a tolerance of 0, so that even one
    // more step of smoothing afterwards would fail.
    const Vector3 followAt = follow->GetTransform()->Position();
    const Vector3 followerAt = follower->GetTransform()->Position();
    const Vector3 followVelocity = follow->Velocity();
    const Vector3 followerVelocity = follower->Velocity();
    engine::Destroy(targetObject);
    ctx.Step(5);
    ExpectNear(follow->GetTransform()->Position(), followAt, 0);
    ExpectNear(follower->GetTransform()->Position(), followerAt, 0);
    ExpectNear(follow->Velocity(), followVelocity, 0);
    ExpectNear(follower->Velocity(), followerVelocity, 0);
}

TEST_F(CameraKitTest, ASmoothTimeOfZeroOrBelowIsPracticallyASnap) {
    for (float smoothTime : {0.0f, -2.0f}) {
        SCOPED_TRACE(smoothTime);
        engine::Transform* target = ctx.Make("Target")->GetTransform();
        auto* follow = ctx.Make("Camera")->AddComponent<VexSmoothCameraFollow>();
        follow->SetSmoothFollow(true);
        follow->SetSmoothTime(smoothTime);
        follow->SetTarget(target);
        target->SetPosition({5, 1, -3});
        ctx.Step();
        // Not 0 as for a true snap: smoothing is still on and may stop a hair short.
        ExpectNear(follow->GetTransform()->Position(), target->Position(), 1e-3f);
        // Removed at once, so the second round does not run beside the first round's objects.
        engine::DestroyImmediate(target->GetGameObject());
        engine::DestroyImmediate(follow->GetGameObject());
    }
}

TEST_F(CameraKitTest, TheFollowerPresetsSetTheirPoseAndPressingSetAgainKeepsTheView) {
    auto* follower = ctx.Make("Follower")->AddComponent<KelTargetPositionFollower>();
    struct Step {
        const char* what;
        void (KelTargetPositionFollower::*call)();
        Vector3 offset;
        Vector3 angles;
    };
    // The rows run in order on one follower, each starting from the pose the last one left. Set
    // shifts the offset by (1, 0, -5), so from the reset pose z goes from -7.5 to -12.5; a second
    // shift would give (2, 9.1, -17.5), which the third row rules out. The yaw of 350 is -10 read
    // back in the range 0 to 360.
    const Step steps[] = {
        {"reset", &KelTargetPositionFollower::ResetCamera, {0, 9.1f, -7.5f}, {60, 0, 0}},
        {"set", &KelTargetPositionFollower::SetCamera, {1, 9.1f, -12.5f}, {40, 350, 0}},
        {"set again keeps the side view", &KelTargetPositionFollower::SetCamera, {1, 9.1f, -12.5f}, {40, 350, 0}},
        {"reset again", &KelTargetPositionFollower::ResetCamera, {0, 9.1f, -7.5f}, {60, 0, 0}},
        {"set after a reset moves once more", &KelTargetPositionFollower::SetCamera, {1, 9.1f, -12.5f}, {40, 350, 0}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        (follower->*s.call)();
        ExpectNear(follower->Offset(), s.offset);
        ExpectNear(follower->GetTransform()->LocalEulerAngles(), s.angles, 1e-3f);
    }
    // A new offset ends the side view: Set moves it again from there.
    follower->SetOffset({0, 5, 0});
    follower->SetCamera();
    // The same shift of (1, 0, -5), now applied to (0, 5, 0).
    ExpectNear(follower->Offset(), {1, 5, -5});
}

TEST(ClampAngle, AnglesAreKeptInTheirRangeByTheNearerEndWithWholeTurnsAsTheSameAngle) {
    struct Case {
        float angle, from, to, expected;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // 300 is the same angle as -60, which is 30 from the end at -30 and 90 from the one at 30, so
    // it becomes -30. 400 lies outside -360..360 but is 40 plus a whole turn, so it is wrapped
    // rather than cut to 360. A NaN gives the lower end.
    const Case cases[] = {
        {-10, -30, 30, -10},                                               // the same angle as 350
        {350, -30, 30, -10},  {300, -30, 30, -30},                         // 330
        {100, -30, 30, 30},   {20, -30, 30, 20},    {-10, -60, -20, -20},  // a negative maximum holds
        {-80, -60, -20, -60}, {170, -60, -20, -60},                        // nearer to -60 (190 away from -20)
        {-10, 30, -30, -10},                                               // the bounds in either order
        {95, 0, 120, 95},                                                  // a pitch range past 90
        {130, 0, 120, 120},   {400, -360, 360, 40},                        // a whole turn only wraps
        {nan, 10, 20, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.angle << " in " << c.from << ".." << c.to);
        const float got = VexClampedObjectRotationWithTouchAndMouse::ClampAngle(c.angle, c.from, c.to);
        // Compared as angles, so 350 would pass for an expected -10.
        EXPECT_NEAR(engine::Mathf::DeltaAngle(got, c.expected), 0.0f, 1e-3f);
        // Rules out results that are right as angles but a turn too low, such as -370 for -10. Min
        // is needed because one case gives its bounds in reverse.
        EXPECT_GE(got, engine::Mathf::Min(c.from, c.to) - 1e-3f);
    }
}

TEST_F(CameraKitTest, DraggingTurnsTheModelWithinItsRangesWithoutFlippingPastNinetyDegreesOfPitch) {
    engine::GameObject* model = ctx.Make("Model");
    model->GetTransform()->SetEulerAngles({0, 0, 30});  // a roll that the first dragged frame clears
    auto* viewer = model->AddComponent<VexClampedObjectRotationWithTouchAndMouse>();
    ASSERT_TRUE(kit_test::SetField(*viewer, "sensitivityX", 60));
    ASSERT_TRUE(kit_test::SetField(*viewer, "sensitivityY", 60));
    // The X limits bound the pitch and the Y limits the yaw, each named after the axis turned
    // about and not the direction of the drag.
    ASSERT_TRUE(kit_test::SetField(*viewer, "minX", 0));
    ASSERT_TRUE(kit_test::SetField(*viewer, "maxX", 150));
    ASSERT_TRUE(kit_test::SetField(*viewer, "minY", -45));
    ASSERT_TRUE(kit_test::SetField(*viewer, "maxY", 45));
    ctx.Step();

    script.Press({300, 600});
    ctx.Step();  // the press frame turns by nothing
    EXPECT_FLOAT_EQ(viewer->Pitch(), 0);
    EXPECT_FLOAT_EQ(viewer->Yaw(), 0);
    EXPECT_NEAR(model->GetTransform()->EulerAngles().z, 0, 1e-3f);

    // Each frame 10 px down and 5 px right: +10 degrees of pitch, +5 of yaw (60 x 1/60 per pixel).
    float previousPitch = 0;
    // Twenty frames would add up to 200 degrees of pitch and 100 of yaw. The pitch meets its limit
    // of 150 at frame 15 and the yaw its limit of 45 at frame 9, and both stay there.
    for (int i = 1; i <= 20; ++i) {
        script.MoveTo({300.0f + 5 * i, 600.0f - 10 * i});
        ctx.Step();
        EXPECT_GE(viewer->Pitch(), previousPitch);  // steadily on through 90, never folded back
        previousPitch = viewer->Pitch();
        // Compared as rotations, because Euler angles read back from a rotation pitched past 90
        // degrees can come out as a different but equal triple.
        const engine::Quaternion expected = engine::Quaternion::Euler(viewer->Pitch(), viewer->Yaw(), 0);
        EXPECT_LT(engine::Quaternion::Angle(model->GetTransform()->Rotation(), expected), 1e-2f);
    }
    EXPECT_NEAR(viewer->Pitch(), 150, 1e-3f);
    EXPECT_NEAR(viewer->Yaw(), 45, 1e-3f);

    // Dragging back up and left comes back inside the range.
    script.MoveTo({200, 900});
    // 500 px up and 200 px left in one frame lead far past both lower ends. The pitch would be 150
    // - 500 = -350, and it has to stop at 0 rather than wrap round to 10.
    ctx.Step();
    EXPECT_NEAR(viewer->Pitch(), 0, 1e-3f);
    EXPECT_NEAR(viewer->Yaw(), -45, 1e-3f);
}

TEST_F(CameraKitTest, TheLineShowsWhileItHasATargetAndHidesOnceItIsGone) {
    engine::GameObject* lineObject = ctx.Make("Line");
    auto* line = lineObject->AddComponent<engine::LineRenderer>();
    line->SetUseWorldSpace(true);
    auto* setter = lineObject->AddComponent<VexLineRendererSetter>();
    engine::Transform* start = ctx.Make("Start")->GetTransform();
    start->SetPosition({1, 0, 1});
    engine::GameObject* ball = ctx.Make("Ball");
    ball->GetTransform()->SetPosition({4, 0.3f, 5});
    setter->SetStartPoint(start);
    setter->SetTarget(ball->GetTransform());
    ctx.Step();
    // Fatal, because the two positions are read next.
    ASSERT_EQ(line->PositionCount(), 2);
    ExpectNear(line->GetPosition(0), {1, 0, 1});
    ExpectNear(line->GetPosition(1), {4, 0.3f, 5});

    ball->GetTransform()->SetPosition({-2, 0.3f, 3});  // refreshed every frame
    ctx.Step();
    ExpectNear(line->GetPosition(1), {-2, 0.3f, 3});

    engine::Destroy(ball);
    ctx.Step();
    // Hiding means having no points; the renderer itself stays on its object.
    EXPECT_EQ(line->PositionCount(), 0);
    EXPECT_TRUE(setter->IsTargetNulled());
    line->SetPositionCount(2);  // someone else drew meanwhile: the hidden state does nothing more
    ctx.Step();
    EXPECT_EQ(line->PositionCount(), 2);

    engine::GameObject* next = ctx.Make("Next ball");
    // A new target brings back the two points and clears the nulled state, so a setter can be used
    // again after its ball is gone.
    setter->SetTarget(next->GetTransform());
    ctx.Step();
    EXPECT_EQ(line->PositionCount(), 2);
    EXPECT_FALSE(setter->IsTargetNulled());

    setter->SetTarget(nullptr);  // two points until the next frame hides them again
    EXPECT_EQ(line->PositionCount(), 2);
    ctx.Step();
    EXPECT_EQ(line->PositionCount(), 0);
}

TEST_F(CameraKitTest, ALineSetterWithoutALineRendererOrAStartPointWarnsOnceAndDrawsNothing) {
    engine::LogCapture log;
    auto* bare = ctx.Make("Bare")->AddComponent<VexLineRendererSetter>();
    // Both setters are given a target, so the missing part is what keeps them from drawing.
    bare->SetTarget(ctx.Make("Target")->GetTransform());
    engine::GameObject* noStart = ctx.Make("NoStart");
    auto* line = noStart->AddComponent<engine::LineRenderer>();
    noStart->AddComponent<VexLineRendererSetter>()->SetTarget(ctx.Make("Target 2")->GetTransform());
    // Five frames, so that a warning repeated per frame would count 5 instead of 1.
    ctx.Step(5);
    EXPECT_EQ(kit_test::Warnings(log, "has no LineRenderer"), 1);
    EXPECT_EQ(kit_test::Warnings(log, "has no startPoint"), 1);
    EXPECT_EQ(line->PositionCount(), 0);
}

TEST_F(CameraKitTest, TheGuideLinePrefabStaysHiddenUntilItIsGivenAStartAndATarget) {
    kit_test::GameAssets assets;
    // Starts after the assets are set up, so the warning count at the end covers the prefab's
    // loading and use but not the reading of the project settings.
    engine::LogCapture log;
    auto* templ = engine::Resources::Load<engine::GameObject>("Prefabs/Kit/GuideLine");
    ASSERT_NE(templ, nullptr);
    // Works on a copy, so the loaded template keeps its own state.
    engine::GameObject* guide = engine::Instantiate(templ);
    auto* setter = guide->GetComponent<VexLineRendererSetter>();
    auto* line = guide->GetComponent<engine::LineRenderer>();
    ASSERT_NE(setter, nullptr);
    ASSERT_NE(line, nullptr);
    ctx.Step(2);
    EXPECT_EQ(line->PositionCount(), 0);
    engine::Transform* player = ctx.Make("Player")->GetTransform();
    engine::Transform* ball = ctx.Make("Ball")->GetTransform();
    ball->SetPosition({3, 0.25f, 4});
    setter->SetStartPoint(player);
    setter->SetTarget(ball);
    ctx.Step();
    ASSERT_EQ(line->PositionCount(), 2);
    ExpectNear(line->GetPosition(1), {3, 0.25f, 4});
    // Waiting with neither a start nor a target is a normal state for the prefab and must not
    // warn, unlike a setter that has a target but no start.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
}
