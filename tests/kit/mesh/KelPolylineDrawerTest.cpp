/*
 * Plays finger strokes over a small scene and checks when they turn into a wall. DrawingBoard sets
 * up the camera, the wall shape and the pen; the test projects world points to screen positions,
 * feeds them to the scripted finger and steps one frame after each, then lifts or cancels. The
 * input source is global, so the board installs its own finger on construction and removes it on
 * destruction.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/effects/LineRenderer.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "game/kit/mesh/KelPolylineDrawer.h"
#include "game/kit/mesh/KelPolylineShape.h"
#include "tests/kit/KitTestSupport.h"
#include "tests/support/SceneContext.h"

using engine::Vector2;
using engine::Vector3;

namespace {

/// A camera looking straight down on the ground, a wall shape stood up on it and a drawer with its stroke line.
struct DrawingBoard {
    test::SceneContext ctx;
    engine::ScriptedInputSource finger;
    engine::Camera* camera = nullptr;
    KelPolylineShape* wall = nullptr;
    KelPolylineDrawer* drawer = nullptr;
    engine::LineRenderer* stroke = nullptr;

    explicit DrawingBoard(int maxPoints = 200, float cameraPitch = 90.0f) {
        // Installed before the first step, so the frames the board runs read this finger.
        engine::Input::SetSource(&finger);
        engine::GameObject* eye = ctx.Make("Main Camera");
        eye->SetTag("MainCamera");
        eye->GetTransform()->SetPosition(Vector3(0, 20, 0));
        // A pitch of 90 points the camera at the ground; the test passes -90 to turn it to the
        // sky.
        eye->GetTransform()->SetLocalEulerAngles(Vector3(cameraPitch, 0, 0));
        camera = eye->AddComponent<engine::Camera>();
        engine::GameObject* shapeObject = ctx.Make("Wall");
        shapeObject->GetTransform()->SetLocalEulerAngles(Vector3(-90, 0, 0));
        wall = shapeObject->AddComponent<KelPolylineShape>();
        engine::GameObject* pen = ctx.Make("Pen");
        // The pen stays inactive until its references and point limit are set, so the drawer first
        // becomes active with all of them in place.
        pen->SetActive(false);
        stroke = pen->AddComponent<engine::LineRenderer>();
        drawer = pen->AddComponent<KelPolylineDrawer>();
        EXPECT_TRUE(kit_test::SetReference(*drawer, "shape", wall));
        EXPECT_TRUE(kit_test::SetReference(*drawer, "stroke", stroke));
        EXPECT_TRUE(kit_test::SetField(*drawer, "maxPoints", maxPoints));
        pen->SetActive(true);
        ctx.Step(1);
    }
    // Runs before the members are destroyed, so the input system is not left pointing at a finger
    // that is gone.
    ~DrawingBoard() { engine::Input::SetSource(nullptr); }

    // Drops the depth of the projected point, as a finger only has a position on the screen.
    Vector2 OnScreen(const Vector3& world) const {
        Vector3 s = camera->WorldToScreenPoint(world);
        return Vector2(s.x, s.y);
    }
};

enum class Ending { Lift, Cancel };

}  // namespace

TEST(KelPolylineDrawer, OnlyAFingerDraggedOverTheGroundAndLiftedMakesTheWall) {
    struct Case {
        const char* name;
        std::vector<Vector3> path;
        Ending ending;
        int maxPoints;
        float cameraPitch;
        bool makesWall;
        int warnings;
    };
    const std::vector<Vector3> across = {Vector3(-3, 0, 1), Vector3(0, 0, 1), Vector3(3, 0, 1)};
    // A three-point path is fed as one press and 2 × 6 = 12 moves, far more than the limit of 4 in
    // the long stroke; that stroke still makes a wall from the points kept, with one warning. The
    // tap has a single point, which is no line.
    const Case cases[] = {
        {"a drag across the ground", across, Ending::Lift, 200, 90, true, 0},
        {"a tap", {Vector3(1, 0, 1)}, Ending::Lift, 200, 90, false, 0},
        {"a drag the system cancels", across, Ending::Cancel, 200, 90, false, 0},
        {"a stroke longer than the drawer holds", across, Ending::Lift, 4, 90, true, 1},
        {"a camera that does not see the ground", across, Ending::Lift, 200, -90, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::LogCapture log;
        DrawingBoard board(c.maxPoints, c.cameraPitch);
        board.finger.Press(board.OnScreen(c.path.front()));
        board.ctx.Step(1);
        // A tap has a path of one point, so it skips this loop and goes straight to the ending.
        for (std::size_t i = 1; i < c.path.size(); ++i) {
            // Six small moves a leg, each seen by a frame of its own: from x = -3 to 0 the finger
            // advances by 0.5 a frame.
            for (int k = 1; k <= 6; ++k) {
                board.finger.MoveTo(board.OnScreen(Vector3::Lerp(c.path[i - 1], c.path[i], k / 6.0f)));
                board.ctx.Step(1);
            }
        }
        // Drawing starts with the press, so even the tap counts as drawing here; only the camera
        // facing away from the ground prevents it.
        EXPECT_EQ(board.drawer->Drawing(), c.cameraPitch > 0);
        if (board.drawer->Drawing())
            EXPECT_GT(board.stroke->PositionCount(), 0) << "the stroke shows while drawing";
        if (c.ending == Ending::Lift)
            board.finger.Release();
        else
            board.finger.Cancel();
        board.ctx.Step(1);
        EXPECT_FALSE(board.drawer->Drawing());
        // Lifting and cancelling both clear the stroke line; they differ in whether the wall is
        // made.
        EXPECT_EQ(board.stroke->PositionCount(), 0);
        EXPECT_EQ(board.wall->SlabCount() > 0, c.makesWall);
        EXPECT_EQ(kit_test::Warnings(log, "points; the rest of it is left out"), c.warnings);
        if (!c.makesWall)
            continue;
        const std::vector<Vector2>& points = board.wall->Points();
        ASSERT_GE(points.size(), 2u);
        EXPECT_LE(static_cast<int>(points.size()), c.maxPoints);
        // The wall stands up from the ground: its plane's x is the world x, its y the world's −z.
        EXPECT_NEAR(points.front().x, -3.0f, 0.05f);
        EXPECT_NEAR(points.front().y, -1.0f, 0.05f);
        // A stroke cut short at its limit ends before the finger did, so its last point is only
        // checked when the limit is 200.
        if (c.maxPoints >= 200) {
            EXPECT_NEAR(points.back().x, 3.0f, 0.05f);
            EXPECT_NEAR(points.back().y, -1.0f, 0.05f);
        }
    }
}
