/*
 * Builds heart rows and a score label from their prefabs on a world-space canvas and measures
 * where they land. The helpers make the canvas and fill a row, then a forced canvas update runs
 * the layout, and the resulting corners are compared as plain boxes in world units. That update
 * has to come after the elements are placed and before anything is measured. The canvas scale of
 * 0.01 links the two kinds of size used: a text measure in canvas units is multiplied by it before
 * it is compared with a box.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/assets/AssetReport.h"
#include "engine/assets/Resources.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/content/ContentTestSupport.h"

using engine::GameObject;
using engine::RectTransform;
using engine::Vector3;

namespace {

// Left, bottom, right and top of an element in world units.
struct Box {
    float left, bottom, right, top;
};

// Corner 0 is the bottom left and corner 2 the top right, so two corners describe the whole box as
// long as the element is not rotated.
Box WorldBox(GameObject* go) {
    Vector3 c[4];
    go->GetComponent<RectTransform>()->GetWorldCorners(c);
    return Box{c[0].x, c[0].y, c[2].x, c[2].y};
}

// A world-space canvas at the origin whose units are centimetres, as the match managers have them.
engine::Canvas* MakeWorldCanvas(test::SceneContext& ctx) {
    GameObject* go = ctx.Make("HealthCanvas");
    go->GetTransform()->SetLocalScale(Vector3(0.01f, 0.01f, 0.01f));
    auto* canvas = go->AddComponent<engine::Canvas>();
    canvas->SetRenderMode(engine::RenderMode::WorldSpace);
    // At the 0.01 scale this is a canvas 12 units wide and 20 high in the world.
    RectTransform::Of(*go)->SetSizeDelta(engine::Vector2(1200, 2000));
    return canvas;
}

// A heart row filled the way the health display fills it: hearts made under the row at its own origin.
GameObject* HeartRow(engine::Canvas* canvas, int hearts, const Vector3& where) {
    GameObject* row = engine::Instantiate(engine::Resources::Load<GameObject>("Prefabs/HealthContainerPanel"),
                                          canvas->GetTransform());
    GameObject* heart = engine::Resources::Load<GameObject>("Prefabs/HeartImage");
    for (int i = 0; i < hearts; ++i) {
        GameObject* h = engine::Instantiate(heart, row->GetTransform());
        // Every heart starts at the same point, so any spacing found later comes from the row's
        // layout group and not from this helper.
        h->GetTransform()->SetLocalPosition(Vector3::Zero());
        h->GetTransform()->SetLocalScale(Vector3::One());
    }
    row->GetTransform()->SetPosition(where);
    return row;
}

}  // namespace

TEST(HudPrefabs, FromThreeToFiveHeartsLineUpInsideTheirRowInChildOrderWithoutOverlapping) {
    test::SceneContext ctx;
    content_test::GameAssets assets;
    engine::Canvas* canvas = MakeWorldCanvas(ctx);
    for (int hearts = 3; hearts <= 5; ++hearts) {
        SCOPED_TRACE(hearts);
        GameObject* row = HeartRow(canvas, hearts, Vector3(2, 3, -6));
        ASSERT_NE(row->GetComponent<engine::HorizontalLayoutGroup>(), nullptr);
        engine::Canvas::ForceUpdateCanvases();
        const Box rowBox = WorldBox(row);
        // The row was placed at x = 2, so its box must be centred there however many hearts it
        // holds.
        EXPECT_NEAR((rowBox.left + rowBox.right) * 0.5f, 2.0f, 1e-3f);
        // Starting at the row's left edge lets the same comparison check that the first heart is
        // inside the row and that each later one begins where its neighbour ended or beyond.
        float previousRight = rowBox.left;
        for (int i = 0; i < hearts; ++i) {
            GameObject* heart = row->GetTransform()->GetChild(i)->GetGameObject();
            auto* image = heart->GetComponent<engine::Image>();
            ASSERT_NE(image, nullptr);
            EXPECT_EQ(image->Shape(), engine::ImageShape::Heart);
            EXPECT_FALSE(image->RaycastTarget());  // hearts never swallow the steering finger
            const Box b = WorldBox(heart);
            EXPECT_GT(b.right - b.left, 0.3f);  // readable from the match camera
            EXPECT_GE(b.left, previousRight - 1e-4f);
            EXPECT_LE(b.right, rowBox.right + 1e-4f);
            EXPECT_GE(b.bottom, rowBox.bottom - 1e-4f);
            EXPECT_LE(b.top, rowBox.top + 1e-4f);
            previousRight = b.right;
        }
        // Removed at once so that the next, longer row is laid out on an empty canvas.
        engine::DestroyImmediate(row);
    }
    // Checked after all three rows, so a reported asset error in any of them fails the test.
    EXPECT_EQ(engine::AssetReport::ErrorCount(), 0);
}

TEST(HudPrefabs, AScoreLabelPlacedAtTheSamePointAsAHeartRowReadsAboveItInBoldWithAShadow) {
    test::SceneContext ctx;
    content_test::GameAssets assets;
    engine::Canvas* canvas = MakeWorldCanvas(ctx);
    const Vector3 aboveCharacter(-3.5f, 3.0f, 6.0f);
    GameObject* row = HeartRow(canvas, 3, aboveCharacter);
    GameObject* label =
        engine::Instantiate(engine::Resources::Load<GameObject>("Prefabs/ScoreText"), canvas->GetTransform());
    ASSERT_NE(label, nullptr);
    // Row and label get exactly the same position, so the gap measured below has to come from the
    // prefabs themselves.
    label->GetTransform()->SetPosition(aboveCharacter);
    engine::Canvas::ForceUpdateCanvases();

    auto* text = label->GetComponent<engine::Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Style(), engine::TextStyle::Bold);
    EXPECT_GT(text->ShadowColor().a, 0.5f);
    EXPECT_FALSE(text->RaycastTarget());
    text->SetText("12");
    const Box labelBox = WorldBox(label);
    const Box rowBox = WorldBox(row);
    EXPECT_GT(labelBox.bottom, rowBox.top);  // the two displays share an offset but never overlap
    // Font size is in canvas units: the text must be larger than 50 of them to exceed half a world
    // unit.
    EXPECT_GT(text->FontSize() * 0.01f, 0.5f);
    EXPECT_LT(text->PreferredSize().x * 0.01f, labelBox.right - labelBox.left);  // two digits fit
    EXPECT_LT(text->PreferredSize().y * 0.01f, labelBox.top - labelBox.bottom + 1e-3f);
}
