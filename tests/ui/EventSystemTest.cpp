/*
 * Checks which object a pointer reaches: the sorting order of canvases decides first, then the
 * drawing order within a canvas, with hidden, non-target and non-blocking graphics passed over.
 * Scenes are built from overlapping images, and points are chosen where the candidates differ. New
 * or changed content counts after a stepped frame, while hiding an object works at once. The later
 * tests follow real touches, alone and in pairs, and switch the event system off.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "tests/ui/UiTestScene.h"

using engine::GameObject;
using engine::Vector2;

TEST(EventSystemHits, TheTopmostGraphicWinsByCanvasOrderThenByDrawingOrder) {
    test::UiTestScene ui;
    // Created before the low canvas, so a result based on creation order would put the wrong
    // canvas on top.
    engine::Canvas* high = ui.MakeCanvas("High", 5);
    engine::Canvas* low = ui.MakeCanvas("Low", 0);
    engine::Image* lowBack = ui.MakeImage("LowBack", low, Vector2(0, 0), Vector2(300, 300));
    engine::Image* lowFront = ui.MakeImage("LowFront", low, Vector2(0, 0), Vector2(100, 100));
    engine::Image* highOnly = ui.MakeImage("HighOnly", high, Vector2(200, 200), Vector2(200, 200));
    ui.Step();

    // Both low images cover this point and the one made later is drawn in front. At 150 just the
    // larger low image is left, and at 250 it competes with the image on the high canvas, which
    // starts at 200.
    EXPECT_EQ(ui.events->Raycast(Vector2(50, 50)), lowFront->GetGameObject());
    EXPECT_EQ(ui.events->Raycast(Vector2(150, 150)), lowBack->GetGameObject());
    EXPECT_EQ(ui.events->Raycast(Vector2(250, 250)), highOnly->GetGameObject());
    EXPECT_EQ(ui.events->Raycast(Vector2(500, 500)), nullptr);

    std::vector<GameObject*> all;
    // Fills the list from front to back, so its first entry is the object that a single Raycast
    // returns for the same point.
    ui.events->RaycastAll(Vector2(250, 250), all);
    EXPECT_EQ(all, (std::vector<GameObject*>{highOnly->GetGameObject(), lowBack->GetGameObject()}));

    // Raising the low canvas above the other changes who is on top from the next pass.
    low->SetSortingOrder(9);
    ui.Step();
    EXPECT_EQ(ui.events->Raycast(Vector2(250, 250)), lowBack->GetGameObject());
}

TEST(EventSystemHits, GraphicsThatAreNotRaycastTargetsOrUnderGroupsThatLetPointersThroughAreSkipped) {
    test::UiTestScene ui;
    engine::Canvas* canvas = ui.MakeCanvas("Canvas");
    engine::Image* back = ui.MakeImage("Back", canvas, Vector2(), Vector2(300, 300));
    engine::Image* label = ui.MakeImage("Decoration", canvas, Vector2(), Vector2(300, 300));
    engine::Image* overlay = ui.MakeImage("FadedView", canvas, Vector2(), Vector2(300, 300));
    // The three images share one rectangle, with the overlay in front and the decoration in the
    // middle. Each is passed over for a different reason, so the hit falls through to the one at
    // the back.
    label->SetRaycastTarget(false);
    auto* group = overlay->GetGameObject()->AddComponent<engine::CanvasGroup>();
    group->SetBlocksRaycasts(false);
    ui.Step();
    EXPECT_EQ(ui.events->Raycast(Vector2(10, 10)), back->GetGameObject());

    group->SetBlocksRaycasts(true);
    ui.Step();
    EXPECT_EQ(ui.events->Raycast(Vector2(10, 10)), overlay->GetGameObject());
}

TEST(EventSystemHits, AHiddenObjectStopsTakingPointersAtOnceAndAShownOneWithTheFirstHitTestAfterAPass) {
    test::UiTestScene ui;
    engine::Canvas* canvas = ui.MakeCanvas("Canvas");
    engine::Image* back = ui.MakeImage("Back", canvas, Vector2(), Vector2(300, 300));
    engine::Image* view = ui.MakeImage("View", canvas, Vector2(), Vector2(300, 300));
    ui.Step();
    EXPECT_EQ(ui.events->Raycast(Vector2(10, 10)), view->GetGameObject());
    // No frame runs between this call and the hit test, so a stale list of elements must still be
    // checked for objects that have since been hidden.
    view->GetGameObject()->SetActive(false);
    EXPECT_EQ(ui.events->Raycast(Vector2(10, 10)), back->GetGameObject());
    view->GetGameObject()->SetActive(true);
    ui.Step();
    EXPECT_EQ(ui.events->Raycast(Vector2(10, 10)), view->GetGameObject());
    // A headless pass draws nothing; its elements are collected by the first hit test after it.
    ui.Step();
    // Hidden after the pass but before the first hit test that follows it, so the view must be
    // left out at the moment the elements are collected.
    view->GetGameObject()->SetActive(false);
    EXPECT_EQ(ui.events->Raycast(Vector2(10, 10)), back->GetGameObject());
}

TEST(EventSystemHits, ThePointerIsOverTheUiOnlyWhereAGraphicTakesIt) {
    test::UiTestScene ui;
    engine::Canvas* canvas = ui.MakeCanvas("Canvas");
    // A plain image in spite of its name: a graphic that takes pointers is enough to count as UI,
    // with no button needed.
    ui.MakeImage("Button", canvas, Vector2(0, 0), Vector2(100, 100));
    ui.Step();

    ui.Press(Vector2(50, 50));
    EXPECT_TRUE(ui.events->IsPointerOverGameObject());
    EXPECT_TRUE(ui.events->IsPointerOverGameObject(engine::Input::GetTouch(0).fingerId));
    // No finger has this id, so the answer is false even though another finger rests on the image.
    EXPECT_FALSE(ui.events->IsPointerOverGameObject(7));
    ui.MoveTo(Vector2(400, 400));
    EXPECT_FALSE(ui.events->IsPointerOverGameObject());
    EXPECT_FALSE(ui.events->IsPointerOverGameObject(engine::Input::GetTouch(0).fingerId));
}

TEST(EventSystemHits, TwoFingersPressTwoButtonsIndependently) {
    test::UiTestScene ui;
    engine::Canvas* canvas = ui.MakeCanvas("Canvas");
    engine::Button* left = ui.MakeButton("Left", canvas, Vector2(0, 0), Vector2(100, 100));
    engine::Button* right = ui.MakeButton("Right", canvas, Vector2(500, 0), Vector2(100, 100));
    int leftClicks = 0;
    int rightClicks = 0;
    left->OnClick().Add([&] { ++leftClicks; });
    right->OnClick().Add([&] { ++rightClicks; });
    ui.Step();

    ui.input.Press(Vector2(50, 50));
    // Both touches are queued before one Step, so they go down in the same frame and must still
    // reach different buttons.
    ui.input.PressFinger(1, Vector2(550, 50));
    ui.Step();
    EXPECT_TRUE(left->IsPressed());
    EXPECT_TRUE(right->IsPressed());
    // Lifting the second finger clicks the right button alone. The left one stays pressed until
    // its own finger is released, which shows that presses are tracked per finger.
    ui.input.ReleaseFinger(1);
    ui.Step();
    EXPECT_EQ(rightClicks, 1);
    EXPECT_EQ(leftClicks, 0);
    EXPECT_TRUE(left->IsPressed());
    ui.Release();
    EXPECT_EQ(leftClicks, 1);
}

TEST(EventSystemHits, WithoutAnEventSystemNothingIsClicked) {
    test::UiTestScene ui;
    engine::Canvas* canvas = ui.MakeCanvas("Canvas");
    engine::Button* button = ui.MakeButton("Button", canvas, Vector2(0, 0), Vector2(100, 100));
    int clicks = 0;
    button->OnClick().Add([&] { ++clicks; });
    // Disabling the component is enough to leave no current event system. The pointer stays valid,
    // and the tap then finds nobody to turn it into a click.
    ui.events->SetEnabled(false);
    EXPECT_EQ(engine::EventSystem::Current(), nullptr);
    ui.Step();
    ui.Tap(Vector2(50, 50));
    EXPECT_EQ(clicks, 0);
}
