/*
 * Checks how anchors, pivot, offset and size turn into a rectangle in screen pixels, for flat and
 * nested elements and for scaled or turned ones. Each test sets the layout values, reads back
 * ScreenRectangle or the corners, and compares them with numbers worked out from the parent's
 * rectangle and the canvas scale. Where a parent is resized or a Transform is moved directly, a
 * Step comes before the check. Screen coordinates start at the bottom-left, with y going up.
 */
#include <gtest/gtest.h>

#include "engine/input/Screen.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "tests/ui/UiTestScene.h"

using engine::RectTransform;
using engine::ScreenRect;
using engine::Vector2;
using engine::Vector3;

namespace {

void ExpectRect(const ScreenRect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-3f);
    EXPECT_NEAR(r.y, y, 1e-3f);
    EXPECT_NEAR(r.width, w, 1e-3f);
    EXPECT_NEAR(r.height, h, 1e-3f);
}

}  // namespace

TEST(RectTransformScreenRects, AnchorsPivotsAndOffsetsPlaceTheRectangleAndTheCanvasScalesItToTheScreen) {
    // Everything here is in canvas units. The expected rectangle is multiplied by the scale under
    // test, so one row serves every screen size.
    struct Case {
        const char* what;
        Vector2 anchorMin, anchorMax, pivot, position, size;
        ScreenRect atReference;  // on the 720 x 1280 reference screen
    };
    // The anchors pick a place in the 720 x 1280 parent, the position moves the pivot from there,
    // and the size is added to the anchors' span. Top-right: (720, 1280) - (10, 10) = (710, 1270)
    // for the pivot, and less the full size (100, 50) that is (610, 1220). Stretched: the span is
    // the whole parent, so -40 leaves 720 - 40 = 680 across, and the centred pivot splits the loss
    // into 20 on each side.
    const Case cases[] = {
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 20, 100, 50}},
        {"top-right corner, pivot top-right", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}, {610, 1220, 100, 50}},
        {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {260, 590, 200, 100}},
        {"centre, pivot bottom-left", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {200, 100}, {360, 640, 200, 100}},
        {"stretched with a 20 inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}, {20, 20, 680, 1240}},
        {"bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 30}, {0, 100}, {0, 30, 720, 100}},
    };
    // Twice the reference resolution doubles every rectangle; the layout in canvas units stays the same.
    const float scales[] = {1.0f, 2.0f, 1.5f};
    // Both screen sides grow by the same factor, so matching by width or by height gives the same
    // scale. At 1.5 the screen is 1080 x 1920.
    for (float scale : scales) {
        test::UiTestScene ui(static_cast<int>(720 * scale), static_cast<int>(1280 * scale));
        engine::Canvas* canvas = ui.MakeCanvas("Canvas");
        canvas->SetReferenceResolution(Vector2(720, 1280));
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << " at scale " << scale);
            engine::GameObject* go = ui.ctx.Make(c.what, canvas->GetGameObject());
            RectTransform* rt = RectTransform::Of(*go);
            rt->SetAnchors(c.anchorMin, c.anchorMax);
            rt->SetPivot(c.pivot);
            rt->SetSizeDelta(c.size);
            rt->SetAnchoredPosition(c.position);
            // No Step runs between the setters and this read, so the rectangle must reflect new
            // values at once.
            ExpectRect(rt->ScreenRectangle(), c.atReference.x * scale, c.atReference.y * scale,
                       c.atReference.width * scale, c.atReference.height * scale);
        }
    }
}

TEST(RectTransformScreenRects, AScreenOfAnotherShapeBlendsWidthAndHeightByTheMatchSetting) {
    struct Case {
        float match;
        float expectedScale;
    };
    // A landscape 1280 x 720 screen against the portrait 720 x 1280 reference: by width 16/9, by height 9/16,
    // halfway between (in the logarithm) exactly 1.
    const Case cases[] = {{0.0f, 1280.0f / 720.0f}, {1.0f, 720.0f / 1280.0f}, {0.5f, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.match);
        test::UiTestScene ui(1280, 720);
        engine::Canvas* canvas = ui.MakeCanvas("Canvas");
        canvas->SetReferenceResolution(Vector2(720, 1280));
        canvas->SetMatchWidthOrHeight(c.match);
        EXPECT_NEAR(canvas->ScaleFactor(), c.expectedScale, 1e-4f);
        RectTransform* rt = ui.MakeRect("TopRight", canvas, Vector2(), Vector2(100, 50));
        rt->SetAnchors(Vector2(1, 1), Vector2(1, 1));
        rt->SetPivot(Vector2(1, 1));
        // With anchor and pivot both at the top-right, a zero position puts the element's corner
        // on the canvas corner, where no scale can move it.
        rt->SetAnchoredPosition(Vector2());
        ScreenRect r = rt->ScreenRectangle();
        // Pinned to the top-right corner of the screen whatever the scale.
        EXPECT_NEAR(r.x + r.width, 1280.0f, 1e-2f);
        EXPECT_NEAR(r.y + r.height, 720.0f, 1e-2f);
        EXPECT_NEAR(r.width, 100.0f * c.expectedScale, 1e-2f);
    }
}

TEST(RectTransformScreenRects, NestedRectanglesLayOutInsideTheirParentAndFollowItsNewSize) {
    test::UiTestScene ui;
    engine::Canvas* canvas = ui.MakeCanvas("Canvas");
    RectTransform* panel = ui.MakeRect("Panel", canvas, Vector2(100, 100), Vector2(200, 200));
    engine::GameObject* go = ui.ctx.Make("RightHalf", panel->GetGameObject());
    RectTransform* half = RectTransform::Of(*go);
    // The anchors span the right half of the panel at full height. With a zero size delta the
    // child is exactly that span: x from 200 to 300 and y from 100 to 300.
    half->SetAnchors(Vector2(0.5f, 0), Vector2(1, 1));
    half->SetSizeDelta(Vector2());
    half->SetAnchoredPosition(Vector2());
    ExpectRect(half->ScreenRectangle(), 200, 100, 100, 200);

    // The panel keeps its lower-left corner at (100, 100) and becomes 400 wide, so its right half
    // starts at 100 + 200 = 300 and is 200 wide. The child itself is not touched.
    panel->SetSizeDelta(Vector2(400, 100));
    ui.Step();
    ExpectRect(half->ScreenRectangle(), 300, 100, 200, 100);
}

TEST(RectTransformScreenRects, MovingTheTransformDirectlyBecomesTheNewAnchoredPosition) {
    test::UiTestScene ui;
    engine::Canvas* canvas = ui.MakeCanvas("Canvas");
    RectTransform* panel = ui.MakeRect("Panel", canvas, Vector2(100, 100), Vector2(200, 200));
    engine::GameObject* go = ui.ctx.Make("Indicator", canvas->GetGameObject());
    RectTransform* indicator = RectTransform::Of(*go);
    indicator->SetSizeDelta(Vector2(20, 20));
    ui.Step();

    // Re-parented onto the panel and put at local (0, 0, 0): it sits on the panel's pivot.
    go->GetTransform()->SetParent(panel->GetTransform(), false);
    // This goes through Transform, not RectTransform, so the anchored position has to be worked
    // back from it. The pivot is at (100, 100) and the anchors at the panel's centre (200, 200),
    // which gives (-100, -100).
    go->GetTransform()->SetLocalPosition(Vector3::Zero());
    ui.Step();
    ExpectRect(indicator->ScreenRectangle(), 90, 90, 20, 20);
    EXPECT_EQ(indicator->AnchoredPosition(), Vector2(-100, -100));

    // The panel grows: the indicator keeps its offset from its anchors (the panel's centre), which moved.
    panel->SetSizeDelta(Vector2(400, 400));
    ui.Step();
    // The panel now reaches from 100 to 500, so its centre is at 300. The kept offset of -100 puts
    // the indicator's middle at 200, which is 100 from the panel's pivot and is its new local
    // position.
    ExpectRect(indicator->ScreenRectangle(), 190, 190, 20, 20);
    EXPECT_EQ(go->GetTransform()->LocalPosition(), Vector3(100, 100, 0));
}

TEST(RectTransformScreenRects, ScaleAndRotationOfTheHierarchyReachTheScreenCorners) {
    test::UiTestScene ui;
    engine::Canvas* canvas = ui.MakeCanvas("Canvas");
    engine::GameObject* go = ui.ctx.Make("Badge", canvas->GetGameObject());
    RectTransform* rt = RectTransform::Of(*go);
    rt->SetSizeDelta(Vector2(100, 50));
    // Scaling works around the pivot in the middle of the screen, (360, 640): 100 x 50 becomes 200
    // x 100 and reaches equally far to both sides.
    go->GetTransform()->SetLocalScale(Vector3(2, 2, 1));
    ExpectRect(rt->ScreenRectangle(), 260, 590, 200, 100);

    // The scale of 2 stays in force, so the half size is still (100, 50). Turning the bottom-left
    // offset (-100, -50) by 90 degrees gives (50, -100), and from the centre (360, 640) that is
    // (410, 540).
    go->GetTransform()->SetLocalRotation(engine::Quaternion::Euler(0, 0, 90));
    Vector2 corners[4];
    rt->GetScreenCorners(corners);
    // A quarter turn counter-clockwise: the bottom-left corner goes to the bottom-right.
    EXPECT_NEAR(corners[0].x, 410, 1e-3f);
    EXPECT_NEAR(corners[0].y, 540, 1e-3f);
    // The turned box covers x 310 to 410 and y 540 to 740. The first point is inside only after
    // the turn and the second only before it, so a hit test that ignored rotation would fail both.
    EXPECT_TRUE(rt->ContainsScreenPoint(Vector2(360, 720)));
    EXPECT_FALSE(rt->ContainsScreenPoint(Vector2(440, 640)));
}

TEST(RectTransformScreenRects, AnElementOutsideAnyCanvasHasNoScreenRectangle) {
    test::UiTestScene ui;
    engine::GameObject* go = ui.ctx.Make("Loose");
    RectTransform* rt = RectTransform::Of(*go);
    ExpectRect(rt->ScreenRectangle(), 0, 0, 0, 0);
    // The origin is a corner of the all-zero rectangle, so a plain bounds check could accept it.
    // An element without a canvas must refuse it.
    EXPECT_FALSE(rt->ContainsScreenPoint(Vector2()));
}
