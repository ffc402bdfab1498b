/*
 * Checks the fading base view and the two end screens built on it, stepping frames by hand so that
 * delays and fades can be counted at 60 frames per second. An end screen goes from a fail or
 * success event on the message bus through a delay on game time to a fade in that ignores the time
 * scale; a button click then hides it before the choice is published. EndScreen builds one such
 * screen and steps past its first fade out. The time scale is shared, so tests that set it to zero
 * put it back to one.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/platform/TimeSpan.h"
#include "engine/reactive/FrameTimers.h"
#include "engine/scene/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "game/foundation/KelMessageBus.h"
#include "game/level/KelEffectsPlayer.h"
#include "game/level/VexBaseView.h"
#include "game/level/VexFailLevelView.h"
#include "game/level/VexSuccessLevelView.h"
#include "tests/level/LevelTestSupport.h"
#include "tests/support/SceneContext.h"

using level_test::LevelEventLog;
using level_test::SeenEvent;
using level_test::SetReference;

/// A plain view whose permission to change its object's active state the test sets.
class ViewProbe : public VexBaseView {
    ENGINE_TYPE(ViewProbe, VexBaseView)
public:
    using VexBaseView::SetCanChangeVisibilitySelf;
};
ENGINE_REGISTER(ViewProbe, "tests.level") {}

namespace {

constexpr int kFadeFrames = 15;  // 0.25 s at 60 frames per second

/// A canvas with one end screen (fail or success), by default with a next and a restart button, started and
/// faded out.
template <class View>
struct EndScreen {
    test::SceneContext ctx;
    View* view = nullptr;
    engine::Button* next = nullptr;
    engine::Button* restart = nullptr;

    explicit EndScreen(bool withButtons = true) {
        engine::GameObject* canvas = ctx.Make("Canvas");
        engine::GameObject* screen = ctx.Make("Screen", canvas);
        view = screen->AddComponent<View>();
        if (withButtons) {
            next = ctx.Make("NextButton", screen)->AddComponent<engine::Button>();
            restart = ctx.Make("RestartButton", screen)->AddComponent<engine::Button>();
            // The references are set before the first frame is stepped, so the view already has
            // its buttons when it starts.
            EXPECT_TRUE(SetReference(*view, "nextButton", next));
            EXPECT_TRUE(SetReference(*view, "restartButton", restart));
        }
        // Two frames more than the fade leave room for the start, so the screen is inactive when a
        // test takes over.
        ctx.Step(kFadeFrames + 2);
    }

    // A view turns interactable as soon as Show() runs, so this holds from the start of the fade
    // in and not only at full alpha.
    bool Shown() const { return view->GetGameObject()->ActiveSelf() && view->CanvasGroup()->Interactable(); }

    void ShowNow() {
        view->Show();
        ctx.Step(1);
    }
};

TEST(VexBaseViewTest, FadesTakeAQuarterSecondOfTheHostClockWhateverTheTimeScale) {
    test::SceneContext ctx;
    ViewProbe* view = ctx.Make("Panel")->AddComponent<ViewProbe>();
    engine::CanvasGroup* group = view->CanvasGroup();
    ASSERT_EQ(group, view->GetGameObject()->GetComponent<engine::CanvasGroup>());
    // At scale zero a fade on the game clock would never advance.
    engine::Time::SetTimeScale(0.0f);

    view->Hide();
    EXPECT_FALSE(group->Interactable());
    // Half of 15 frames rounds down to 7, which falls inside the fade. The 9 frames stepped
    // further down bring the total to 16, just past its end.
    ctx.Step(kFadeFrames / 2);
    EXPECT_GT(group->Alpha(), 0.0f);
    EXPECT_LT(group->Alpha(), 1.0f);
    EXPECT_TRUE(view->GetGameObject()->ActiveSelf());
    ctx.Step(kFadeFrames / 2 + 2);
    EXPECT_FLOAT_EQ(group->Alpha(), 0.0f);
    EXPECT_FALSE(group->BlocksRaycasts());
    EXPECT_FALSE(view->GetGameObject()->ActiveSelf());

    view->Show();
    EXPECT_TRUE(view->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(group->Interactable());
    // Showing sets the two input flags at different times: interactable at once, raycast blocking
    // only when the fade has ended.
    EXPECT_FALSE(group->BlocksRaycasts());
    ctx.Step(kFadeFrames + 2);
    EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
    EXPECT_TRUE(group->BlocksRaycasts());
    engine::Time::SetTimeScale(1.0f);
}

TEST(VexBaseViewTest, AViewThatMayNotChangeItsObjectOnlyFades) {
    test::SceneContext ctx;
    ViewProbe* view = ctx.Make("Panel")->AddComponent<ViewProbe>();
    view->SetCanChangeVisibilitySelf(false);

    view->Hide();
    ctx.Step(kFadeFrames + 2);
    // The object stays active here, so zero alpha and unblocked raycasts are what keep the hidden
    // view out of the way.
    EXPECT_TRUE(view->GetGameObject()->ActiveSelf());
    EXPECT_FLOAT_EQ(view->CanvasGroup()->Alpha(), 0.0f);
    EXPECT_FALSE(view->CanvasGroup()->BlocksRaycasts());
}

TEST(VexBaseViewTest, AShowDuringAHideFadeIsNotUndoneWhenThatFadeWouldHaveEnded) {
    test::SceneContext ctx;
    ViewProbe* view = ctx.Make("Panel")->AddComponent<ViewProbe>();

    view->Hide();
    ctx.Step(kFadeFrames / 2);
    view->Show();
    // These 30 frames cover both the moment the first fade would have switched the object off and
    // the whole of the new fade in.
    ctx.Step(kFadeFrames * 2);
    EXPECT_TRUE(view->GetGameObject()->ActiveSelf());
    EXPECT_FLOAT_EQ(view->CanvasGroup()->Alpha(), 1.0f);
    EXPECT_TRUE(view->CanvasGroup()->Interactable());
    EXPECT_TRUE(view->CanvasGroup()->BlocksRaycasts());
}

TEST(EndScreenTest, AFailScreenStartsHiddenAndShowsAfterTheDefaultOrTheEventsDelay) {
    struct Case {
        std::optional<engine::TimeSpan> delay;
        int frames;  // frames of 1/60 s in the delay
    };
    // Without a delay in the event the view's default of 0.75 s applies, which is 45 frames; 2 s
    // make 120.
    for (const Case& c : {Case{std::nullopt, 45}, Case{engine::TimeSpan::FromSeconds(2), 120}}) {
        SCOPED_TRACE(c.frames);
        EndScreen<VexFailLevelView> scene;
        EXPECT_FALSE(scene.view->GetGameObject()->ActiveSelf());
        EXPECT_FLOAT_EQ(scene.view->DefaultShowViewDelaySeconds(), 0.75f);

        VexLevelEvents::OnFail fail;
        fail.SetShowViewDelaySeconds(c.delay);
        KelMessageBus::Publish(fail);
        // The screen is looked at two frames before and two frames after the due time, at 43 and
        // 47 for the default, so that a frame of rounding in the timer does not matter.
        scene.ctx.Step(c.frames - 2);
        EXPECT_FALSE(scene.Shown());
        scene.ctx.Step(4);
        EXPECT_TRUE(scene.Shown());
        scene.ctx.Step(kFadeFrames + 1);
        EXPECT_FLOAT_EQ(scene.view->CanvasGroup()->Alpha(), 1.0f);
    }
}

TEST(EndScreenTest, APausedGameHoldsThePendingShow) {
    EndScreen<VexFailLevelView> scene;
    KelMessageBus::Publish(VexLevelEvents::OnFail());
    engine::Time::SetTimeScale(0.0f);
    // Far more frames than the 45 of the delay pass here, so a timer on the host clock would have
    // shown the screen.
    scene.ctx.Step(120);
    EXPECT_FALSE(scene.Shown());
    engine::Time::SetTimeScale(1.0f);
    // The pause began before any frame of the delay had run, so the full 45 frames are still to
    // come, plus two as margin.
    scene.ctx.Step(47);
    EXPECT_TRUE(scene.Shown());
}

TEST(EndScreenTest, LeavingTheLevelBeforeTheDelayCancelsThePendingShow) {
    EndScreen<VexSuccessLevelView> scene;
    // Timers are counted against this starting value, so others already running do not disturb the
    // check.
    const std::size_t timersBefore = engine::FrameTimers::Get().ActiveCount();
    KelMessageBus::Publish(VexLevelEvents::OnSuccess());
    EXPECT_EQ(engine::FrameTimers::Get().ActiveCount(), timersBefore + 1);
    scene.ctx.Step(20);

    // The canvas above the screen is destroyed, so the view goes down with its parent. The next
    // step lets the destruction take effect.
    engine::Destroy(scene.view->GetTransform()->Parent()->GetGameObject());
    scene.ctx.Step(1);
    EXPECT_EQ(engine::FrameTimers::Get().ActiveCount(), timersBefore);
    // Runs well past the 45-frame delay, when a timer left behind would call into the destroyed
    // view.
    scene.ctx.Step(60);
}

TEST(EndScreenTest, TheSuccessScreenPlaysTheEffectWhereTheEventSaysOrWhereTheEffectStands) {
    struct Case {
        const char* name;
        bool withPlayer;
        std::optional<engine::Vector3> position;
    };
    const engine::Vector3 standing(0, 2, 0);
    for (const Case& c : {Case{"no effects player", false, std::nullopt}, Case{"in place", true, std::nullopt},
                          Case{"at the event's position", true, engine::Vector3(4, 1, -2)}}) {
        SCOPED_TRACE(c.name);
        EndScreen<VexSuccessLevelView> scene;
        engine::GameObject* effect = nullptr;
        if (c.withPlayer) {
            engine::GameObject* player = scene.ctx.Make("EffectsPlayer");
            effect = scene.ctx.Make("Confetti", player);
            effect->GetTransform()->SetPosition(standing);
            // The effect starts switched off, so finding it active after the event shows that it
            // was played.
            effect->SetActive(false);
            ASSERT_TRUE(SetReference(*player->AddComponent<KelEffectsPlayer>(), "effects", effect));
        }

        VexLevelEvents::OnSuccess success;
        success.SetEffectsPlayerPosition(c.position);
        KelMessageBus::Publish(success);
        // No frame has been stepped since the event: the effect plays at once and only the screen
        // waits for the delay. Without an effects player the screen still has to show.
        if (effect != nullptr) {
            EXPECT_TRUE(effect->ActiveSelf());
            EXPECT_TRUE(effect->GetTransform()->Position() == c.position.value_or(standing));
        }
        scene.ctx.Step(47);
        EXPECT_TRUE(scene.Shown());
    }
}

TEST(EndScreenTest, AScreenWithoutButtonsStillShowsAndHidesAndPublishesNothing) {
    EndScreen<VexFailLevelView> scene(false);
    LevelEventLog events;
    KelMessageBus::Publish(VexLevelEvents::OnFail());
    scene.ctx.Step(47);
    EXPECT_TRUE(scene.Shown());
    scene.view->Hide();
    scene.ctx.Step(kFadeFrames + 2);
    EXPECT_FALSE(scene.view->GetGameObject()->ActiveSelf());
    // The log holds only the event the test itself published; showing and hiding add none.
    EXPECT_EQ(events.Events(), (std::vector<SeenEvent>{{"OnFail", ""}}));
}

TEST(EndScreenTest, EitherScreensButtonsHideItBeforeTheirChoiceIsDeliveredAndChooseOncePerClick) {
    struct Case {
        const char* button;
        const char* choice;
    };
    for (const Case& c : {Case{"next", "OnLoadNext"}, Case{"restart", "OnRestart"}}) {
        for (bool success : {false, true}) {
            SCOPED_TRACE(std::string(c.button) + (success ? " on success" : " on fail"));
            // The two end screens are different types, so the check is a generic lambda that takes
            // either.
            auto check = [&](auto& scene) {
                scene.ShowNow();
                // Starts as true, so that the expectation below also fails if no choice is
                // delivered.
                bool interactableAtDelivery = true;
                int deliveries = 0;
                auto note = [&] {
                    ++deliveries;
                    interactableAtDelivery = scene.view->CanvasGroup()->Interactable();
                };
                engine::CompositeDisposable watch;
                watch.Add(KelMessageBus::OnEvent<VexLevelEvents::OnLoadNext>().Subscribe(
                    [&](const VexLevelEvents::OnLoadNext&) { note(); }));
                watch.Add(KelMessageBus::OnEvent<VexLevelEvents::OnRestart>().Subscribe(
                    [&](const VexLevelEvents::OnRestart&) { note(); }));
                LevelEventLog events;

                engine::Button* button = std::string(c.button) == "next" ? scene.next : scene.restart;
                // Of the three clicks, two on one button and one on the other, only the first may
                // choose, because hiding has already ended the screen's readiness for input.
                button->Click();
                button->Click();
                (std::string(c.button) == "next" ? scene.restart : scene.next)->Click();

                EXPECT_EQ(deliveries, 1);
                EXPECT_FALSE(interactableAtDelivery);
                EXPECT_EQ(events.Events(), (std::vector<SeenEvent>{{c.choice, ""}}));
                scene.ctx.Step(kFadeFrames + 2);
                EXPECT_FALSE(scene.view->GetGameObject()->ActiveSelf());
                // The subscriptions refer to locals of this lambda and are ended before those go
                // out of scope.
                watch.Dispose();
            };
            if (success) {
                EndScreen<VexSuccessLevelView> scene;
                check(scene);
            } else {
                EndScreen<VexFailLevelView> scene;
                check(scene);
            }
        }
    }
}

TEST(EndScreenTest, OneButtonSetAsBothNextAndRestartChoosesOnlyOnce) {
    test::SceneContext ctx;
    engine::GameObject* screen = ctx.Make("Screen");
    auto* view = screen->AddComponent<VexFailLevelView>();
    engine::Button* only = ctx.Make("Only", screen)->AddComponent<engine::Button>();
    ASSERT_TRUE(SetReference(*view, "nextButton", only));
    ASSERT_TRUE(SetReference(*view, "restartButton", only));
    // One frame lets the view start and add its click listeners.
    ctx.Step(1);
    view->Show();
    LevelEventLog events;

    // Both listeners run for the one click; only the first finds the screen still taking a choice.
    only->OnClick().Invoke();
    EXPECT_EQ(events.Events(), (std::vector<SeenEvent>{{"OnLoadNext", ""}}));
}

TEST(EndScreenTest, TeardownRemovesTheClickListenersFromTheButtons) {
    EndScreen<VexSuccessLevelView> scene;
    ASSERT_EQ(scene.next->OnClick().Count(), 1u);
    // Only the view component is destroyed and the buttons live on, so a listener left on them
    // would call into a view that is gone.
    engine::DestroyImmediate(scene.view);
    EXPECT_EQ(scene.next->OnClick().Count(), 0u);
    EXPECT_EQ(scene.restart->OnClick().Count(), 0u);
}

}  // namespace
