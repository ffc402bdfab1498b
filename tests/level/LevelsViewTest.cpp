/*
 * Builds a level selection list from code-made objects, fills it through Initialize, then steps
 * frames and clicks buttons to see what the list does. The SelectionList fixture owns the scene,
 * the entry template and the record of opened level indices, and the first three tests read their
 * results from it. Indices count from zero while the labels count from one. The last test leaves
 * the fixture out, since it needs a list whose references were not set.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollSnap.h"
#include "engine/ui/Text.h"
#include "game/level/VexLevelView.h"
#include "game/level/VexLevelsView.h"
#include "tests/level/LevelTestSupport.h"
#include "tests/support/SceneContext.h"

using level_test::SetReference;

namespace {

/// A level selection list on a canvas, with an open button and an entry template made in code.
struct SelectionList {
    test::SceneContext ctx;
    engine::GameObject* entryTemplate = nullptr;
    engine::ScrollSnap* snap = nullptr;
    engine::Button* open = nullptr;
    VexLevelsView* levels = nullptr;
    std::vector<int> opened;

    // The references are set before the single frame step, so they are already in place when that
    // frame runs.
    SelectionList() {
        engine::GameObject* canvas = ctx.Make("Canvas");
        canvas->AddComponent<engine::Canvas>();
        engine::GameObject* list = ctx.Make("Levels", canvas);
        engine::RectTransform::Of(*list)->SetSizeDelta(engine::Vector2(400, 300));
        snap = list->AddComponent<engine::ScrollSnap>();
        open = ctx.Make("Open", canvas)->AddComponent<engine::Button>();

        entryTemplate = engine::GameObject::CreateTemplate("Entry");
        engine::RectTransform::Of(*entryTemplate)->SetSizeDelta(engine::Vector2(300, 200));
        auto* text = entryTemplate->AddComponent<engine::Text>();
        auto* button = entryTemplate->AddComponent<engine::Button>();
        auto* entry = entryTemplate->AddComponent<VexLevelView>();
        EXPECT_TRUE(SetReference(*entry, "txtValue", text));
        EXPECT_TRUE(SetReference(*entry, "btn", button));

        levels = list->AddComponent<VexLevelsView>();
        EXPECT_TRUE(SetReference(*levels, "levelViewTemplate", entry));
        EXPECT_TRUE(SetReference(*levels, "scrollSnap", snap));
        EXPECT_TRUE(SetReference(*levels, "btnOpenLevel", open));
        ctx.Step(1);
    }
    // The template comes from CreateTemplate rather than from ctx, so the fixture destroys it
    // itself. Members are destroyed after this body, so ctx is still alive here.
    ~SelectionList() { engine::DestroyImmediate(entryTemplate); }

    // The callback captures this, so the fixture must stay where it is and outlive the list's use
    // of the callback.
    void Build(int unlocked, int count) {
        levels->Initialize(unlocked, count, [this](int index) { opened.push_back(index); });
    }
};

std::string Label(const VexLevelView& entry) {
    return entry.GetGameObject()->GetComponent<engine::Text>()->GetText();
}

engine::Button* ButtonOf(const VexLevelView& entry) {
    return entry.GetGameObject()->GetComponent<engine::Button>();
}

TEST(VexLevelsViewTest, TenLevelsWithTheFourthUnlockedAreNumberedLockedPastItAndScrolledToIt) {
    SelectionList list;
    list.Build(3, 10);

    ASSERT_EQ(list.levels->Levels().size(), 10u);
    EXPECT_EQ(list.levels->LevelCount(), 10);
    EXPECT_EQ(list.levels->UnlockedMaxLevelIndex(), 3);
    // With 3 as the highest unlocked index, the entries labelled "1" to "4" can be clicked and "5"
    // is the first locked one.
    for (int i = 0; i < 10; ++i) {
        const VexLevelView& entry = *list.levels->Levels()[static_cast<std::size_t>(i)];
        EXPECT_EQ(entry.Value(), i);
        EXPECT_EQ(Label(entry), std::to_string(i + 1));
        EXPECT_EQ(ButtonOf(entry)->Interactable(), i <= 3) << "entry " << i + 1;
    }
    EXPECT_EQ(list.snap->PanelCount(), 10);

    // The scroll is delayed: the list still rests on panel 0 after 27 frames and has reached panel
    // 3 by frame 33.
    list.ctx.Step(27);
    EXPECT_EQ(list.snap->CurrentPanel(), 0);
    list.ctx.Step(6);
    EXPECT_EQ(list.snap->CurrentPanel(), 3);
}

TEST(VexLevelsViewTest, EntriesOpenTheirOwnLevelAndTheOpenButtonTheCurrentPanelsEvenWhenLocked) {
    SelectionList list;
    list.Build(1, 4);

    ButtonOf(*list.levels->Levels()[1])->Click();
    ButtonOf(*list.levels->Levels()[3])->Click();  // locked: a click does nothing
    list.levels->Levels()[3]->Open();              // opening runs the listeners regardless
    // Index 2 lies past the unlocked index 1, yet the open button still reports it, because it
    // goes by the current panel and not by the lock.
    list.snap->GoToPanel(2, true);
    list.open->Click();
    EXPECT_EQ(list.opened, (std::vector<int>{1, 3, 2}));
}

TEST(VexLevelsViewTest, BuildingTwiceAppendsASecondSetOfEntries) {
    SelectionList list;
    list.Build(0, 2);
    list.Build(0, 3);
    EXPECT_EQ(list.levels->Levels().size(), 5u);
    EXPECT_EQ(list.snap->PanelCount(), 5);
    // Numbering restarts with each build: the labels run 1, 2, 1, 2, 3, so index 4 reads "3".
    EXPECT_EQ(Label(*list.levels->Levels()[4]), "3");
}

TEST(VexLevelsViewTest, AListWithoutItsScrollControlReportsItAndBuildsNothing) {
    test::SceneContext ctx;
    engine::LogCapture log;
    auto* levels = ctx.Make("Levels")->AddComponent<VexLevelsView>();
    ctx.Step(1);
    levels->Initialize(0, 3, nullptr);
    EXPECT_TRUE(levels->Levels().empty());
    // The requested count is kept even though no entry was built.
    EXPECT_EQ(levels->LevelCount(), 3);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "scrollSnap"));
}

}  // namespace
