/*
 * Draws a wall in the practice scene with a scripted finger and checks the slabs it leaves, a
 * served ball bouncing off them, and the clear button. World points on the floor are projected
 * through the main camera to screen points, so a stroke takes the same way as a player's finger:
 * input, drawer, wall shape. Frames have to be stepped between finger moves for the drawer to
 * follow them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/assets/AssetReport.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "game/kit/mesh/KelPolylineDrawer.h"
#include "game/kit/mesh/KelPolylineShape.h"
#include "tests/content/ContentTestSupport.h"

using engine::Vector2;
using engine::Vector3;

namespace {

/// The practice scene from the game's assets with a scripted finger.
struct Practice {
    test::SceneContext ctx;
    content_test::GameAssets assets;
    engine::ScriptedInputSource finger;
    engine::Scene scene;
    KelPolylineShape* wall = nullptr;
    KelPolylineDrawer* drawer = nullptr;

    Practice() {
        engine::Input::SetSource(&finger);
        scene = content_test::LoadScene(ctx, "Practice");
        wall = content_test::Root(scene, "DrawnWall")->GetComponent<KelPolylineShape>();
        drawer = content_test::Root(scene, "WallDrawer")->GetComponent<KelPolylineDrawer>();
    }
    // The input is detached in the destructor's body, before the finger member itself is
    // destroyed.
    ~Practice() { engine::Input::SetSource(nullptr); }

    // The depth of the projected point is dropped, since a finger has only a position on the
    // screen. The scene must be loaded, as its main camera does the projection.
    Vector2 OnScreen(const Vector3& world) const {
        Vector3 s = engine::Camera::Main()->WorldToScreenPoint(world);
        return Vector2(s.x, s.y);
    }
    /// Draws through the ground points `path`, a few frames between each, and lifts.
    void Draw(const std::vector<Vector3>& path) {
        finger.Press(OnScreen(path.front()));
        ctx.Step(1);
        // Each segment is walked in quarters: from x -4 to 0 the finger stops at -3, -2, -1 and 0.
        // A path of three points takes ten frames: one for the press, eight for the moves and one
        // for the lift. The path must hold at least one point.
        for (std::size_t i = 1; i < path.size(); ++i) {
            for (int k = 1; k <= 4; ++k) {
                finger.MoveTo(OnScreen(Vector3::Lerp(path[i - 1], path[i], static_cast<float>(k) / 4.0f)));
                ctx.Step(1);
            }
        }
        finger.Release();
        ctx.Step(1);
    }
};

}  // namespace

TEST(PracticeWall, AWallDrawnAcrossTheCourtStandsOnTheFloorAlongTheStrokeAndAServedBallBouncesOffIt) {
    Practice p;
    p.Draw({Vector3(-4, 0, 2), Vector3(0, 0, 2), Vector3(4, 0, 2)});
    ASSERT_GT(p.wall->SlabCount(), 0);
    ASSERT_FALSE(p.wall->SlabObjects().empty());
    for (const auto& slab : p.wall->SlabObjects()) {
        ASSERT_TRUE(slab);
        auto* box = slab->GetComponent<engine::BoxCollider>();
        ASSERT_NE(box, nullptr);
        engine::Bounds b = box->Bounds();
        EXPECT_NEAR(b.Min().y, 0.0f, 0.01f) << "the wall stands on the floor";
        EXPECT_GT(b.Max().y, 1.1f) << "and is tall enough to stop a rolling ball";
        // The stroke runs along z 2, so these two bounds allow a slab to reach less than 0.7 to
        // either side of it.
        EXPECT_GT(b.Min().z, 1.3f);
        EXPECT_LT(b.Max().z, 2.7f);
        EXPECT_EQ(slab->Layer(), p.wall->GetGameObject()->Layer());
    }
    EXPECT_NE(p.wall->GetComponent<engine::MeshFilter>()->SharedMesh(), nullptr);

    // The serve sends balls north from the south end: the first to reach the wall comes back.
    std::vector<engine::Rigidbody*> balls;
    for (const char* name : {"Ball (1)", "Ball (2)", "Ball (3)"})
        balls.push_back(content_test::Root(p.scene, name)->GetComponent<engine::Rigidbody>());
    bool approached = false;
    bool bounced = false;
    // This starts far below the court, so the first ball position read replaces it.
    float farthest = -100.0f;
    for (int frame = 0; frame < 240 && !bounced; ++frame) {
        p.ctx.Step(1);
        for (engine::Rigidbody* ball : balls) {
            const Vector3 v = ball->Velocity();
            const Vector3 at = ball->Position();
            farthest = std::max(farthest, at.z);
            // A bounce counts only after some ball has gone north past the middle faster than 5.
            // Without that first condition a ball that merely rolled south would pass for one.
            if (v.z > 5.0f && at.z > 0.0f)
                approached = true;
            if (approached && v.z < -5.0f && at.z < 2.0f)
                bounced = true;
        }
    }
    EXPECT_TRUE(approached);
    EXPECT_TRUE(bounced);
    // The highest z reached by any ball's position must stay short of the stroke's line at z 2.
    EXPECT_LT(farthest, 2.0f) << "no ball got through the wall";
    EXPECT_EQ(engine::AssetReport::ErrorCount(), 0);
}

TEST(PracticeWall, TheClearButtonRemovesTheWallAndATouchBegunOnItDrawsNothing) {
    Practice p;
    p.Draw({Vector3(-3, 0, 0), Vector3(3, 0, 0)});
    ASSERT_GT(p.wall->SlabCount(), 0);
    // The references are kept from before the clearing, so that the test can tell destroyed slabs
    // from slabs merely dropped from the wall's list.
    std::vector<engine::Ref<engine::GameObject>> slabs = p.wall->SlabObjects();

    engine::GameObject* clear =
        content_test::Root(p.scene, "PracticeCanvas")->GetTransform()->Find("ClearButton")->GetGameObject();
    engine::ScreenRect r = clear->GetComponent<engine::RectTransform>()->ScreenRectangle();
    p.finger.Press(Vector2(r.x + r.width * 0.5f, r.y + r.height * 0.5f));
    p.ctx.Step(2);
    p.finger.Release();
    p.ctx.Step(2);
    EXPECT_EQ(p.wall->SlabCount(), 0);
    EXPECT_EQ(p.wall->GetComponent<engine::MeshFilter>()->SharedMesh(), nullptr);
    for (const auto& slab : slabs)
        EXPECT_FALSE(slab);
    EXPECT_FALSE(p.drawer->Drawing());

    // A finger that goes down on the button and slides onto the court is the button's, not a stroke.
    p.finger.Press(Vector2(r.x + r.width * 0.5f, r.y + r.height * 0.5f));
    p.ctx.Step(1);
    // The finger crosses the court in ten steps of 0.6 along x. Drawing is checked after each one,
    // since a stroke must not begin partway either.
    for (int k = 1; k <= 10; ++k) {
        p.finger.MoveTo(p.OnScreen(Vector3::Lerp(Vector3(-3, 0, -4), Vector3(3, 0, -4), k / 10.0f)));
        p.ctx.Step(1);
        EXPECT_FALSE(p.drawer->Drawing());
    }
    p.finger.Release();
    p.ctx.Step(1);
    // Lifting the finger on the court must not build a wall from the slide.
    EXPECT_EQ(p.wall->SlabCount(), 0);
}
