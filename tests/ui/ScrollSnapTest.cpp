/*
 * Checks a horizontal list that always comes to rest with one panel in the middle. List builds the
 * list from a template, and the tests then move it by GoToPanel or by a simulated finger. Panels
 * sit 400 apart and the middle of the screen is at x = 360, so the centre of a panel tells how far
 * the content has scrolled. Eased moves and released swipes need frames to finish, so those tests
 * call Step before they check the resting place.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollSnap.h"
#include "tests/ui/UiTestScene.h"

using engine::GameObject;
using engine::RectTransform;
using engine::ScrollSnap;
using engine::Vector2;

namespace {

// A 400 x 300 list in the middle of the 720 x 1280 screen, panels 300 x 200 one list width apart.
struct List {
    // The content must be set before panels are added, since they become its children. The list is
    // 400 wide around x = 360, so its viewport runs from 160 to 560.
    explicit List(test::UiTestScene& ui, int panelCount) {
        engine::Canvas* canvas = ui.MakeCanvas("Canvas");
        GameObject* go = ui.ctx.Make("Levels", canvas->GetGameObject());
        RectTransform* rt = RectTransform::Of(*go);
        rt->SetSizeDelta(Vector2(400, 300));
        go->AddComponent<engine::Image>()->SetColor(engine::Color(0, 0, 0, 0.2f));
        snap = go->AddComponent<ScrollSnap>();
        GameObject* contentObject = ui.ctx.Make("Content", go);
        content = RectTransform::Of(*contentObject);
        // Stretched anchors with a zero size delta make the content exactly as large as the list.
        content->SetAnchors(Vector2(0, 0), Vector2(1, 1));
        content->SetSizeDelta(Vector2());
        snap->SetContent(content);

        panelTemplate = GameObject::CreateTemplate("Level");
        RectTransform::Of(*panelTemplate)->SetSizeDelta(Vector2(300, 200));
        panelTemplate->AddComponent<engine::Image>();
        // The listener goes in before the first panel, so the change to panel 0 is recorded too.
        // It holds a pointer to this object, so a List has to stay where it was built.
        snap->OnPanelChanged().Add([this](int index) { changes.push_back(index); });
        for (int i = 0; i < panelCount; ++i)
            snap->AddToBack(panelTemplate);
        ui.Step();
    }
    // The template is not part of the list, so it is destroyed here. The tests declare the List
    // after the scene, which makes this run while the scene still exists.
    ~List() { engine::DestroyImmediate(panelTemplate); }

    float PanelCentreX(int i) const {
        engine::ScreenRect r =
            snap->Panels()[static_cast<std::size_t>(i)]->GetComponent<RectTransform>()->ScreenRectangle();
        return r.x + r.width * 0.5f;
    }

    ScrollSnap* snap;
    RectTransform* content;
    GameObject* panelTemplate;
    std::vector<int> changes;
};

constexpr Vector2 kMiddle{360, 640};

}  // namespace

TEST(ScrollSnapList, PanelsAddedAtTheBackLineUpUnderTheContentWithTheFirstCurrent) {
    test::UiTestScene ui;
    List list(ui, 3);
    ASSERT_EQ(list.snap->PanelCount(), 3);
    for (int i = 0; i < 3; ++i) {
        GameObject* panel = list.snap->Panels()[static_cast<std::size_t>(i)].Get();
        EXPECT_EQ(panel->GetTransform()->Parent(), list.content->GetTransform());
        // The expected centres are 360, 760 and 1160.
        EXPECT_NEAR(list.PanelCentreX(i), 360.0f + 400.0f * static_cast<float>(i), 1e-3f);
    }
    EXPECT_EQ(list.snap->CurrentPanel(), 0);
    // Three panels were added but only one change reported: later panels must not take over from
    // the first.
    EXPECT_EQ(list.changes, (std::vector<int>{0}));

    GameObject* newest = list.snap->AddToBack(list.panelTemplate);
    EXPECT_EQ(list.snap->Panels().back().Get(), newest);
    EXPECT_EQ(list.snap->CurrentPanel(), 0);
}

TEST(ScrollSnapList, GoingToAPanelAtOnceOrEasedEndsWithItCentred) {
    test::UiTestScene ui;
    List list(ui, 3);
    // With true the jump needs no frame, so the position is checked straight away.
    list.snap->GoToPanel(2, true);
    EXPECT_EQ(list.snap->CurrentPanel(), 2);
    EXPECT_NEAR(list.PanelCentreX(2), 360.0f, 1e-3f);

    list.snap->GoToPanel(1);
    // The index changes on the call itself, while the panel still has to travel.
    EXPECT_EQ(list.snap->CurrentPanel(), 1);
    ui.Step();
    EXPECT_FALSE(list.snap->IsSettled());
    // Panel 1 was one list width left of the middle and is on its way there.
    float halfway = list.PanelCentreX(1);
    // Panel 2 was centred, so panel 1 starts at 360 - 400 = -40. After one frame it must have left
    // that place without arriving.
    EXPECT_GT(halfway, -40.0f);
    EXPECT_LT(halfway, 360.0f);
    ui.Step(60);
    EXPECT_TRUE(list.snap->IsSettled());
    EXPECT_NEAR(list.PanelCentreX(1), 360.0f, 1e-3f);
    // One entry for each change of panel: 0 while building, then 2 and 1. The frames of the eased
    // move add none.
    EXPECT_EQ(list.changes, (std::vector<int>{0, 2, 1}));
}

TEST(ScrollSnapList, AnIndexOutsideTheListIsReportedAndTheNearestPanelUsed) {
    test::UiTestScene ui;
    List list(ui, 3);
    engine::LogCapture log;
    // Of the panels 0 to 2, index 7 falls back to 2, and -1 below falls back to 0.
    list.snap->GoToPanel(7, true);
    EXPECT_EQ(list.snap->CurrentPanel(), 2);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "there is no panel 7"));
    list.snap->GoToPanel(-1, true);
    EXPECT_EQ(list.snap->CurrentPanel(), 0);

    // A list without panels has no nearest one to fall back to, so its current panel is -1.
    ScrollSnap* empty = ui.ctx.Make("Empty", list.snap->GetGameObject())->AddComponent<ScrollSnap>();
    empty->GoToPanel(0);
    EXPECT_EQ(empty->CurrentPanel(), -1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "the list is empty"));
    EXPECT_EQ(empty->AddToBack(nullptr), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "the panel template is missing"));
}

TEST(ScrollSnapList, ASwipeSnapsToTheNearestPanelAndAQuickFlickToTheNeighbour) {
    struct Case {
        const char* what;
        float distance;  // finger travel to the left, in pixels
        int steps;       // frames it takes
        int panel;       // where the list comes to rest
    };
    // Half the spacing, 200, decides for slow drags: 120 falls back and 260 moves on. Speed can
    // overrule it: 120 in two frames is 60 pixels a frame, against 4 in the slow row, and goes to
    // the neighbour. 700 is 1.75 spacings and rounds to panel 2. 1500 would be 3.75, but the list
    // ends at 2.
    const Case cases[] = {
        {"a slow short drag falls back", 120, 30, 0},
        {"a slow drag past half a panel moves on", 260, 30, 1},
        {"a quick short flick moves on", 120, 2, 1},
        {"a long slow drag reaches the third panel", 700, 60, 2},
        {"dragging past the end stays on the last", 1500, 60, 2},
        {"a slow drag to the right stays on the first", -260, 30, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::UiTestScene ui;
        List list(ui, 3);
        ui.Press(kMiddle);
        // Equal steps keep the finger's speed constant up to the release, so the row alone decides
        // between a drag and a flick.
        for (int i = 1; i <= c.steps; ++i)
            ui.MoveTo(kMiddle - Vector2(c.distance * static_cast<float>(i) / static_cast<float>(c.steps), 0));
        ui.Release();
        ui.Step(60);
        EXPECT_EQ(list.snap->CurrentPanel(), c.panel);
        EXPECT_TRUE(list.snap->IsSettled());
        EXPECT_NEAR(list.PanelCentreX(c.panel), 360.0f, 1e-2f);
    }
}

TEST(ScrollSnapList, ASwipeThatStartsOnAButtonInAPanelScrollsWithoutClickingIt) {
    test::UiTestScene ui;
    List list(ui, 2);
    GameObject* panel = list.snap->Panels()[0].Get();
    auto* button = panel->AddComponent<engine::Button>();
    int clicks = 0;
    button->OnClick().Add([&] { ++clicks; });
    ui.Step();

    ui.Press(kMiddle);
    // 20 moves of 15 pixels make 300, which is past half the spacing, so the list moves on to
    // panel 1.
    for (int i = 1; i <= 20; ++i)
        ui.MoveTo(kMiddle - Vector2(15.0f * static_cast<float>(i), 0));
    ui.Release();
    ui.Step(60);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(list.snap->CurrentPanel(), 1);

    ui.Tap(kMiddle);
    EXPECT_EQ(clicks, 0);  // panel 0 has moved away; panel 1 has no button
    // Back on panel 0 a plain tap does click. This shows that the button works and that the zero
    // above came from the swipe.
    list.snap->GoToPanel(0, true);
    ui.Step();
    ui.Tap(kMiddle);
    EXPECT_EQ(clicks, 1);
}

TEST(ScrollSnapList, ARectMaskKeepsPanelsOutsideTheViewportFromTheFinger) {
    test::UiTestScene ui;
    List list(ui, 2);
    // Panel 1 spans x 610..910; the list's viewport ends at 560.
    const Vector2 onPanelOne(650, 640);
    GameObject* panelOne = list.snap->Panels()[1].Get();
    // Without a mask the panel can be hit outside the list, so the null below must come from the
    // mask.
    EXPECT_EQ(ui.events->Raycast(onPanelOne), panelOne);
    list.snap->GetGameObject()->AddComponent<engine::RectMask>();
    ui.Step();
    EXPECT_EQ(ui.events->Raycast(onPanelOne), nullptr);
    // Inside the viewport the mask must change nothing.
    EXPECT_EQ(ui.events->Raycast(kMiddle), list.snap->Panels()[0].Get());
}
