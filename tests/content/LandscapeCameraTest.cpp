/*
 * Moves the player along the court under different screen shapes and checks where the follow
 * camera comes to rest. The cases run in order on one scene, so each starts from the camera
 * position the previous one left, and the last proves that portrait restores the original framing.
 */
#include <gtest/gtest.h>

#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "game/match/LandscapeFollowCamera.h"
#include "tests/content/ContentTestSupport.h"

using engine::Vector3;

namespace {

// Viewport x and y run from 0 to 1 across the picture; the depth test is needed because a point
// behind the camera can also project into that range.
bool Visible(engine::Camera* camera, const Vector3& world) {
    const Vector3 v = camera->WorldToViewportPoint(world);
    return v.z > 0 && v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1;
}

}  // namespace

TEST(LandscapeCamera, ALandscapeScreenBringsTheCameraNearerAndAlongTheCourtWithThePlayerAndPortraitPutsItBack) {
    test::SceneContext ctx;
    content_test::GameAssets assets;
    engine::Screen::SetSize(720, 1280);
    engine::Scene scene = content_test::LoadScene(ctx, "Arena");
    engine::Camera* camera = engine::Camera::Main();
    engine::GameObject* player = content_test::Root(scene, "Player");
    ASSERT_NE(camera, nullptr);
    ASSERT_NE(player, nullptr);
    const Vector3 portrait = camera->GetTransform()->Position();
    const Vector3 offset = portrait * 0.55f;  // the court's centre is the origin

    struct Case {
        const char* what;
        int width, height;
        float playerZ;
        Vector3 camera;  // where it settles
    };
    // The landscape targets fit a lead of 2 along z, held between -4 and 4: a player at 0 gives 2,
    // one at -9 gives -7 and is held at -4, and one at 8 gives 10 and is held at 4.
    const Case cases[] = {
        {"portrait keeps the framed court", 720, 1280, -6, portrait},
        {"landscape, player at the centre: a little ahead of it", 1280, 720, 0, Vector3(0, 0, 2) + offset},
        {"landscape, player near the south wall: held at the limit", 1280, 720, -9, Vector3(0, 0, -4) + offset},
        {"landscape, player near the north wall", 1600, 720, 8, Vector3(0, 0, 4) + offset},
        {"portrait again", 720, 1280, 8, portrait},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Screen::SetSize(c.width, c.height);
        // The player stands at x = 1 while no expected position shifts sideways, so the camera
        // must follow along z only.
        player->GetTransform()->SetPosition({1, 0, c.playerZ});
        ctx.Step(90);  // 1.5 s: the 0.3 s smoothing has settled
        EXPECT_LT(Vector3::Distance(camera->GetTransform()->Position(), c.camera), 0.05f);
        EXPECT_TRUE(Visible(camera, player->GetTransform()->Position()));
        EXPECT_TRUE(camera->GetTransform()->EulerAngles().Equals(Vector3(62, 0, 0)) ||
                    Vector3::Distance(camera->GetTransform()->EulerAngles(), Vector3(62, 0, 0)) < 1e-3f);
    }
    engine::Screen::Reset();
}
