/*
 * Checks how elements of a world-space canvas are projected to the screen and which of them a
 * pointer hits. Arena adds a camera and a centimetre-scaled canvas to a UiTestScene, and its
 * labels are placed in world coordinates. The tests step a frame, then compare screen rectangles
 * with the camera's own projection or raycast through the event system.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "tests/ui/UiTestScene.h"

using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;

namespace {

// A main camera ten units behind the origin looking along +z, and a world-space canvas at the origin whose
// units are centimetres.
struct Arena {
    explicit Arena(test::UiTestScene& ui) {
        engine::GameObject* cam = ui.ctx.Make("Main Camera");
        cam->SetTag("MainCamera");
        cam->GetTransform()->SetPosition(Vector3(0, 0, -10));
        camera = cam->AddComponent<engine::Camera>();
        canvas = ui.MakeCanvas("HealthCanvas");
        canvas->SetRenderMode(engine::RenderMode::WorldSpace);
        // At this scale 100 canvas units make one world unit, so a 200 x 100 label measures 2 x 1
        // in the world.
        canvas->GetTransform()->SetLocalScale(Vector3(0.01f, 0.01f, 0.01f));
        canvas->GetComponent<RectTransform>()->SetSizeDelta(Vector2(1000, 1000));
    }

    // A 200 x 100 label above a character at `world`, turned the way game code turns it: towards the camera.
    RectTransform* Label(test::UiTestScene& ui, Vector3 world) {
        RectTransform* rt = RectTransform::Of(*ui.ctx.Make("Label", canvas->GetGameObject()));
        rt->SetSizeDelta(Vector2(200, 100));
        rt->GetTransform()->SetPosition(world);
        // The direction depends on where the label stands, so the position has to be set first.
        rt->GetTransform()->LookAt(camera->GetTransform()->Position());
        return rt;
    }

    // Neither pointer is owned here; both components belong to objects made in the scene passed to
    // the constructor.
    engine::Camera* camera;
    engine::Canvas* canvas;
};

}  // namespace

TEST(WorldSpaceCanvases, AnElementFacesTheCameraAtItsProjectedPlaceAndSizeHoweverItIsTurned) {
    test::UiTestScene ui;
    Arena arena(ui);
    const Vector3 above(1.0f, 0.5f, 2.0f);
    RectTransform* label = arena.Label(ui, above);
    ui.Step();

    Vector3 centre = arena.camera->WorldToScreenPoint(above);
    // Two world units along the camera's right is the label's 200 units at 0.01, taken at the same
    // depth as its centre, so the distance between the two projected points is the expected width
    // in pixels.
    Vector3 side = arena.camera->WorldToScreenPoint(above + arena.camera->GetTransform()->Right() * 2.0f);
    float width = side.x - centre.x;
    ASSERT_GT(width, 0.0f);
    engine::ScreenRect r = label->ScreenRectangle();
    EXPECT_NEAR(r.x + r.width * 0.5f, centre.x, 0.05f);
    EXPECT_NEAR(r.y + r.height * 0.5f, centre.y, 0.05f);
    EXPECT_NEAR(r.width, width, 0.05f);
    EXPECT_NEAR(r.height, width * 0.5f, 0.05f);

    // Projected as turned, a 70 degree yaw alone would shrink the width to about a third (cos 70
    // is 0.34), so an unchanged rectangle shows that rotation is left out.
    label->GetTransform()->SetRotation(engine::Quaternion::Euler(30, 70, 10));
    engine::ScreenRect turned = label->ScreenRectangle();
    EXPECT_NEAR(turned.x, r.x, 1e-2f);
    EXPECT_NEAR(turned.width, r.width, 1e-2f);
}

TEST(WorldSpaceCanvases, ARowTurnedToTheCameraKeepsItsChildrenInReadingOrder) {
    test::UiTestScene ui;
    Arena arena(ui);
    RectTransform* row = arena.Label(ui, Vector3(0, 2, 0));
    row->SetSizeDelta(Vector2(300, 100));
    row->GetGameObject()->AddComponent<engine::HorizontalLayoutGroup>()->SetSpacing(10);
    // Both images start at the same place, so only the layout group can separate them, and the
    // strict comparison fails if it does not run.
    RectTransform* first = ui.MakeImage("Heart", row, Vector2(), Vector2(60, 60))->GetRectTransform();
    RectTransform* second = ui.MakeImage("Heart", row, Vector2(), Vector2(60, 60))->GetRectTransform();
    ui.Step();
    EXPECT_LT(first->ScreenRectangle().x, second->ScreenRectangle().x);
}

TEST(WorldSpaceCanvases, ElementsBehindTheCameraOrWithoutOneAreNotSeenAndOverlaysAreHitFirst) {
    test::UiTestScene ui;
    Arena arena(ui);
    RectTransform* label = arena.Label(ui, Vector3(0, 0, 0));
    label->GetGameObject()->AddComponent<engine::Image>();
    // The order of -10 is below the world canvas's 0, so the cover wins for being on an overlay
    // and not by sorting order.
    engine::Canvas* hud = ui.MakeCanvas("Hud", -10);
    engine::Image* cover = ui.MakeImage("Cover", hud, Vector2(0, 0), Vector2(360, 1280));
    ui.Step();
    Vector3 centre = arena.camera->WorldToScreenPoint(Vector3::Zero());
    Vector2 onLabel(centre.x, centre.y);
    EXPECT_EQ(ui.events->Raycast(onLabel), cover->GetGameObject());
    cover->GetGameObject()->SetActive(false);
    // No frame is stepped after the cover is switched off, so the raycast must skip inactive
    // objects at once.
    EXPECT_EQ(ui.events->Raycast(onLabel), label->GetGameObject());

    // The camera stands at z = -10 looking along +z, so -20 is ten units behind it.
    label->GetTransform()->SetPosition(Vector3(0, 0, -20));
    EXPECT_EQ(label->ScreenRectangle().width, 0.0f);
    ui.Step();
    EXPECT_EQ(ui.events->Raycast(onLabel), nullptr);

    // Back in front of the camera first, so that the empty rectangle can only come from the camera
    // being off.
    label->GetTransform()->SetPosition(Vector3::Zero());
    arena.camera->GetGameObject()->SetActive(false);
    EXPECT_EQ(label->ScreenRectangle().width, 0.0f);
}

TEST(WorldSpaceCanvases, ANearerRowCoversAFartherOneWhateverTheirOrderInTheCanvas) {
    test::UiTestScene ui;
    Arena arena(ui);
    RectTransform* near = arena.Label(ui, Vector3(0, 0, -2));
    RectTransform* far = arena.Label(ui, Vector3(0, 0, 4));
    // Sibling order favours the far row, while the near one is 8 units from the camera against 14,
    // so a hit on the near row shows that depth decides.
    far->GetTransform()->SetAsLastSibling();
    near->GetGameObject()->AddComponent<engine::Image>();
    far->GetGameObject()->AddComponent<engine::Image>();
    ui.Step();
    Vector3 centre = arena.camera->WorldToScreenPoint(Vector3::Zero());
    EXPECT_EQ(ui.events->Raycast(Vector2(centre.x, centre.y)), near->GetGameObject());
}
