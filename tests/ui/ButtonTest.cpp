/*
 * Drives a button with simulated touches and counts how often its click listeners run.
 * ButtonScreen builds a canvas, a panel and a button, adds a counting listener and steps one
 * frame, so the button can be hit as soon as the constructor returns. The tests then press, move
 * and release through the UI scene, whose own helpers also run the frames, while calls on its
 * input need a separate Step. Locks are applied either to the button or to a group on the panel
 * above it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/ui/UiTestScene.h"

using engine::Button;
using engine::Vector2;

namespace {

// The button covers 100 to 200 on both axes, so this point is its centre, the next is near a
// corner but still on it, and the last is on the panel alone.
constexpr Vector2 kInside{150, 150};
constexpr Vector2 kAlsoInside{190, 110};
constexpr Vector2 kOutside{400, 400};

struct ButtonScreen {
    explicit ButtonScreen(test::UiTestScene& ui) {
        canvas = ui.MakeCanvas("Canvas");
        panel = ui.MakeRect("Panel", canvas, Vector2(), Vector2(720, 1280))->GetGameObject();
        button =
            ui.MakeButton("Next", panel->GetComponent<engine::RectTransform>(), Vector2(100, 100), Vector2(100, 100));
        // The listener captures this, so the object must stay where it was built and outlive the
        // clicks. It is also the first listener, ahead of those the tests add.
        button->OnClick().Add([this] { ++clicks; });
        ui.Step();
    }
    engine::Canvas* canvas;
    engine::GameObject* panel;
    Button* button;
    int clicks = 0;
};

}  // namespace

TEST(ButtonClicks, AClickNeedsAPressAndAReleaseOnTheButtonWhileItAndItsGroupsAreInteractable) {
    enum class Block { None, Button, Group };
    struct Case {
        const char* what;
        Vector2 press;
        Vector2 release;
        Block block;
        int clicks;
    };
    // A click needs both ends of the touch on the button, though not at the same point. The locks
    // must win even over an otherwise perfect press and release.
    const Case cases[] = {
        {"press and release inside", kInside, kInside, Block::None, 1},
        {"slide within the button", kInside, kAlsoInside, Block::None, 1},
        {"press inside, release outside", kInside, kOutside, Block::None, 0},
        {"press outside, release inside", kOutside, kInside, Block::None, 0},
        {"button not interactable", kInside, kInside, Block::Button, 0},
        {"group above not interactable", kInside, kInside, Block::Group, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::UiTestScene ui;
        ButtonScreen s(ui);
        if (c.block == Block::Button)
            s.button->SetInteractable(false);
        if (c.block == Block::Group)
            s.panel->AddComponent<engine::CanvasGroup>()->SetInteractable(false);
        ui.Press(c.press);
        ui.MoveTo(c.release);
        ui.Release();
        EXPECT_EQ(s.clicks, c.clicks);
        // Holds for the rows without a click too: a touch that ends elsewhere must not leave the
        // button stuck in its pressed state.
        EXPECT_FALSE(s.button->IsPressed());
    }
}

TEST(ButtonClicks, AButtonLockedAtThePressDoesNotClickWhenUnlockedBeforeTheRelease) {
    test::UiTestScene ui;
    ButtonScreen s(ui);
    s.button->SetInteractable(false);
    ui.Press(kInside);
    // The press is judged when it happens, so unlocking afterwards must not turn this touch into a
    // click. The full tap that follows shows that the button works again.
    s.button->SetInteractable(true);
    ui.Release();
    EXPECT_EQ(s.clicks, 0);
    ui.Tap(kInside);
    EXPECT_EQ(s.clicks, 1);
}

TEST(ButtonClicks, ACancelledTouchDoesNotClick) {
    test::UiTestScene ui;
    ButtonScreen s(ui);
    ui.Press(kInside);
    EXPECT_TRUE(s.button->IsPressed());
    // Cancelling acts on the input alone, so the button learns of it in the frame stepped next.
    // The press ends there without counting as a release.
    ui.input.Cancel();
    ui.Step();
    EXPECT_EQ(s.clicks, 0);
    EXPECT_FALSE(s.button->IsPressed());
}

TEST(ButtonClicks, ListenersRunInOrderAndARemovedOneRunsNoMore) {
    test::UiTestScene ui;
    ButtonScreen s(ui);
    std::vector<int> calls;
    // Add returns a handle that is needed later to remove exactly this listener.
    auto first = s.button->OnClick().Add([&] { calls.push_back(1); });
    s.button->OnClick().Add([&] { calls.push_back(2); });
    ui.Tap(kInside);
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    s.button->OnClick().Remove(first);
    ui.Tap(kInside);
    // The first tap left 1, 2 and the second adds just 2. The fixture's own listener is untouched
    // by the removal and has counted both taps.
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 2}));
    EXPECT_EQ(s.clicks, 2);
}

TEST(ButtonClicks, ClickActsAsATapWhileTheListenersCanAlsoBeRunDirectly) {
    test::UiTestScene ui;
    ButtonScreen s(ui);
    s.button->Click();
    EXPECT_EQ(s.clicks, 1);
    s.button->SetInteractable(false);
    s.button->Click();
    EXPECT_EQ(s.clicks, 1);
    // What a level entry's Open does: the listeners run whether or not the button is interactable.
    s.button->OnClick().Invoke();
    EXPECT_EQ(s.clicks, 2);
}

TEST(ButtonClicks, TheTargetGraphicIsTintedForPressedAndDisabled) {
    test::UiTestScene ui;
    ButtonScreen s(ui);
    engine::Graphic* g = s.button->TargetGraphic();
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(g->Tint() == s.button->NormalColor());
    ui.Press(kInside);
    EXPECT_TRUE(g->Tint() == s.button->PressedColor());
    ui.Release();
    EXPECT_TRUE(g->Tint() == s.button->NormalColor());
    s.panel->AddComponent<engine::CanvasGroup>()->SetInteractable(false);
    // The lock sits on the panel and not on the button, so a frame has to pass before the button's
    // tint follows it.
    ui.Step();
    EXPECT_TRUE(g->Tint() == s.button->DisabledColor());
}

TEST(ButtonClicks, AListenerThatDestroysItsButtonEndsTheClickSafely) {
    test::UiTestScene ui;
    ButtonScreen s(ui);
    // Runs after the counting listener, inside the click itself. From then on the button pointer
    // must not be used, which is why the second tap relies on a position and the counter lives in
    // the fixture.
    s.button->OnClick().Add([&] { engine::Destroy(s.button->GetGameObject()); });
    ui.Tap(kInside);
    EXPECT_EQ(s.clicks, 1);
    ui.Tap(kInside);
    EXPECT_EQ(s.clicks, 1);
}
