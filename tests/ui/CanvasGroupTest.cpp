/*
 * Checks how nested canvas groups combine their alpha, interactable and raycast settings for a
 * graphic below them. The answer is read in two ways, by a direct query on the leaf object and
 * from the elements and hit tests of a UI pass, and both must agree. The direct query needs no
 * frame, whereas the tests step the scene before they look at elements or hit tests. The leaf is
 * the one graphic in the tree, so a hit can come from nothing else.
 */
#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiFrame.h"
#include "tests/ui/UiTestScene.h"

using engine::CanvasGroup;
using engine::Vector2;

namespace {

// Root > Panel > Row > Leaf, with a group on each of the first three where a case wants one.
struct Tree {
    // Each level is created under the one before, so the order of these calls matters. The leaf
    // covers 0 to 100 on both axes, which puts the point (50, 50) used by the hit tests on it.
    explicit Tree(test::UiTestScene& ui) {
        canvas = ui.MakeCanvas("Canvas");
        panel = ui.MakeRect("Panel", canvas, Vector2(), Vector2(400, 400))->GetGameObject();
        row = ui.MakeRect("Row", panel->GetComponent<engine::RectTransform>(), Vector2(), Vector2(300, 300))
                  ->GetGameObject();
        leaf = ui.MakeImage("Leaf", row->GetComponent<engine::RectTransform>(), Vector2(), Vector2(100, 100));
    }
    engine::Canvas* canvas;
    engine::GameObject* panel;
    engine::GameObject* row;
    engine::Image* leaf;
};

}  // namespace

TEST(CanvasGroups, AlphaMultipliesAndTheFlagsMustHoldAllTheWayUpUntilAGroupIgnoresItsParents) {
    struct Case {
        const char* what;
        float panelAlpha, rowAlpha;
        bool panelInteractable, rowInteractable;
        bool panelBlocks, rowBlocks;
        bool rowIgnoresParents;
        float alpha;
        bool interactable, blocks;
    };
    // Alphas multiply and flags combine with a logical and, so 0.5 x 0.5 gives 0.25 and one locked
    // level is enough. When the row ignores its parents, the product starts afresh at the row: 0.5
    // and not 0.1 x 0.5 = 0.05. Its own flags still count, as the last case shows.
    const Case cases[] = {
        {"both open", 1, 1, true, true, true, true, false, 1, true, true},
        {"alphas multiply", 0.5f, 0.5f, true, true, true, true, false, 0.25f, true, true},
        {"a locked panel locks the row", 1, 1, false, true, true, true, false, 1, false, true},
        {"a locked row alone", 1, 1, true, false, true, true, false, 1, false, true},
        {"the panel lets pointers through", 1, 1, true, true, false, true, false, 1, true, false},
        {"the row ignores a faded locked panel", 0.1f, 0.5f, false, true, false, true, true, 0.5f, true, true},
        {"ignoring parents keeps its own flags", 1, 0.5f, true, false, true, false, true, 0.5f, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::UiTestScene ui;
        Tree tree(ui);
        auto* pg = tree.panel->AddComponent<CanvasGroup>();
        pg->SetAlpha(c.panelAlpha);
        pg->SetInteractable(c.panelInteractable);
        pg->SetBlocksRaycasts(c.panelBlocks);
        auto* rg = tree.row->AddComponent<CanvasGroup>();
        rg->SetAlpha(c.rowAlpha);
        rg->SetInteractable(c.rowInteractable);
        rg->SetBlocksRaycasts(c.rowBlocks);
        rg->SetIgnoreParentGroups(c.rowIgnoresParents);

        // Called before any frame has run with these groups, so the result comes from the objects
        // themselves and not from a finished UI pass.
        CanvasGroup::State s = CanvasGroup::Resolve(*tree.leaf->GetGameObject());
        EXPECT_FLOAT_EQ(s.alpha, c.alpha);
        EXPECT_EQ(s.interactable, c.interactable);
        EXPECT_EQ(s.blocksRaycasts, c.blocks);

        // The UI pass folds the groups top-down to the same result, and hit tests follow it.
        ui.Step();
        const auto& elements = engine::UiFrame::Elements();
        // Stops the test here if the count is wrong, since the checks below read the first
        // element.
        ASSERT_EQ(elements.size(), 1u);
        EXPECT_FLOAT_EQ(elements[0].groups.alpha, c.alpha);
        EXPECT_EQ(elements[0].groups.interactable, c.interactable);
        // Follows the raycast flag alone. A locked group that still blocks is hit, so it shields
        // whatever lies behind it even though it cannot be used.
        EXPECT_EQ(ui.events->Raycast(Vector2(50, 50)) != nullptr, c.blocks);
    }
}

TEST(CanvasGroups, ADisabledGroupHasNoSayAndAlphaIsKeptWithinZeroToOne) {
    test::UiTestScene ui;
    Tree tree(ui);
    auto* group = tree.panel->AddComponent<CanvasGroup>();
    group->SetAlpha(0.0f);
    group->SetInteractable(false);
    // The group keeps its stored alpha of 0 and its lock, but while disabled it drops out of the
    // result, which leaves the defaults of 1 and true.
    group->SetEnabled(false);
    CanvasGroup::State s = CanvasGroup::Resolve(*tree.leaf->GetGameObject());
    EXPECT_FLOAT_EQ(s.alpha, 1.0f);
    EXPECT_TRUE(s.interactable);

    // The setter limits the value as it is stored, so 3 reads back as 1 and -1 as 0, even on a
    // disabled group.
    group->SetAlpha(3.0f);
    EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
    group->SetAlpha(-1.0f);
    EXPECT_FLOAT_EQ(group->Alpha(), 0.0f);
}

TEST(CanvasGroups, AFullyFadedGroupStillBlocksPointersUntilItStopsBlockingRaycasts) {
    test::UiTestScene ui;
    Tree tree(ui);
    auto* group = tree.panel->AddComponent<CanvasGroup>();
    group->SetAlpha(0.0f);
    ui.Step();
    // Transparency does not open the way for pointers: at alpha 0 the leaf is still hit. Code that
    // fades a view out and wants touches to pass has to turn off the raycast flag as well.
    EXPECT_EQ(ui.events->Raycast(Vector2(50, 50)), tree.leaf->GetGameObject());
    group->SetBlocksRaycasts(false);
    ui.Step();
    EXPECT_EQ(ui.events->Raycast(Vector2(50, 50)), nullptr);
}
