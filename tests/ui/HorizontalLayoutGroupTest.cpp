/*
 * Lays out images in a horizontal row and checks their rectangles on screen. The row fixture
 * creates the children on top of one another, and the layout group moves them apart when the scene
 * steps a frame. Changes to padding, spacing, alignment, size control or the children themselves
 * therefore need another step before the rectangles are read. The expected positions are measured
 * from the bottom-left corner of the screen, where the row also starts.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/TextAnchor.h"
#include "tests/ui/UiTestScene.h"

using engine::HorizontalLayoutGroup;
using engine::RectTransform;
using engine::TextAnchor;
using engine::Vector2;

namespace {

// A 400 x 100 row at the bottom-left of the screen with three children of the given widths and height 40.
struct Row {
    explicit Row(test::UiTestScene& ui, std::vector<float> widths = {60, 60, 60}) {
        engine::Canvas* canvas = ui.MakeCanvas("Canvas");
        row = ui.MakeRect("Row", canvas, Vector2(), Vector2(400, 100));
        // Added before the children exist, which is fine because they are arranged in a later
        // frame and not at this point.
        layout = row->GetGameObject()->AddComponent<HorizontalLayoutGroup>();
        for (float w : widths) {
            engine::Image* heart = ui.MakeImage("Heart", row, Vector2(), Vector2(w, 40));
            // Kept in creation order, which is also the order from left to right that the tests
            // expect. The scene owns the objects and this list just points to them.
            hearts.push_back(heart->GetRectTransform());
        }
    }
    RectTransform* row;
    HorizontalLayoutGroup* layout;
    std::vector<RectTransform*> hearts;
};

}  // namespace

TEST(HorizontalLayout, ChildrenSitInARowPlacedByTheAlignmentWithPaddingAndSpacing) {
    struct Case {
        TextAnchor alignment;
        float firstLeft;  // screen x of the first child's left edge
        float bottom;     // screen y of every child's bottom edge
    };
    // Content: 3 x 60 + 2 x 10 = 200 wide, inside a 400 x 100 row with padding 20 left, 40 right, 5 top,
    // 15 bottom: 340 x 80 inner room.
    const Case cases[] = {
        {TextAnchor::UpperLeft, 20, 55},    {TextAnchor::UpperCenter, 90, 55}, {TextAnchor::UpperRight, 160, 55},
        {TextAnchor::MiddleCenter, 90, 35}, {TextAnchor::LowerRight, 160, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        test::UiTestScene ui;
        Row row(ui);
        row.layout->SetPadding(engine::RectOffset{20, 40, 5, 15});
        row.layout->SetSpacing(10);
        row.layout->SetChildAlignment(c.alignment);
        ui.Step();
        for (std::size_t i = 0; i < row.hearts.size(); ++i) {
            engine::ScreenRect r = row.hearts[i]->ScreenRectangle();
            // Neighbours are 70 apart, a width of 60 plus the spacing of 10.
            EXPECT_NEAR(r.x, c.firstLeft + 70.0f * static_cast<float>(i), 1e-3f) << "child " << i;
            EXPECT_NEAR(r.y, c.bottom, 1e-3f) << "child " << i;
            EXPECT_NEAR(r.width, 60, 1e-3f);
            EXPECT_NEAR(r.height, 40, 1e-3f);
        }
    }
}

TEST(HorizontalLayout, ChildrenPlacedAtTheOriginByGameCodeAreArrangedAgainAndInactiveOnesLeaveNoGap) {
    test::UiTestScene ui;
    Row row(ui);
    row.layout->SetSpacing(10);
    ui.Step();
    for (RectTransform* heart : row.hearts)
        heart->GetTransform()->SetLocalPosition(engine::Vector3::Zero());
    // Hidden together with the reset positions, so one pass has to repair both. The third child
    // then takes the second place at 60 + 10 = 70. With a gap left for the hidden one it would be
    // at 140.
    row.hearts[1]->GetGameObject()->SetActive(false);
    ui.Step();
    EXPECT_NEAR(row.hearts[0]->ScreenRectangle().x, 0, 1e-3f);
    EXPECT_NEAR(row.hearts[2]->ScreenRectangle().x, 70, 1e-3f);
}

TEST(HorizontalLayout, ControlledWidthsShareTheRowOrFollowPreferredSizesAndForceExpandSpreadsCells) {
    test::UiTestScene ui;
    // The widths differ on purpose: equal results below can then come just from the layout taking
    // control of them.
    Row row(ui, {50, 100, 50});
    row.layout->SetSpacing(20);
    row.layout->SetChildControlWidth(true);
    row.layout->SetChildForceExpandWidth(true);
    row.layout->SetChildControlHeight(true);
    row.layout->SetChildForceExpandHeight(true);
    ui.Step();
    // (400 - 2 x 20) / 3 = 120 each, full height.
    for (std::size_t i = 0; i < 3; ++i) {
        engine::ScreenRect r = row.hearts[i]->ScreenRectangle();
        EXPECT_NEAR(r.x, 140.0f * static_cast<float>(i), 1e-3f);
        EXPECT_NEAR(r.width, 120, 1e-3f);
        EXPECT_NEAR(r.height, 100, 1e-3f);
    }

    // Own sizes in equal cells of the spare room: cells of 200/3 + own width, each child at its cell's left.
    row.layout->SetChildControlWidth(false);
    row.layout->SetChildControlHeight(false);
    // The controlled pass above resized the children to 120 x 100, and giving up control does not
    // bring the old sizes back, so they are set again by hand.
    row.hearts[0]->SetSizeDelta(Vector2(50, 40));
    row.hearts[1]->SetSizeDelta(Vector2(100, 40));
    row.hearts[2]->SetSizeDelta(Vector2(50, 40));
    ui.Step();
    // The spare room is what remains after widths of 200 and two gaps of 20: 160 / 3, about 53.3
    // per child. The second child starts at 50 + 53.3 + 20 = 123.3 and the third at 150 + 106.7 +
    // 40 = 296.7.
    float extra = (400.0f - 200.0f - 40.0f) / 3.0f;
    EXPECT_NEAR(row.hearts[0]->ScreenRectangle().x, 0, 1e-3f);
    EXPECT_NEAR(row.hearts[1]->ScreenRectangle().x, 50 + extra + 20, 1e-3f);
    EXPECT_NEAR(row.hearts[2]->ScreenRectangle().x, 150 + 2 * extra + 40, 1e-3f);
}
