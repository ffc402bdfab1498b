/*
 * Drives the tutorial overlay of the shipped level canvas through steps made by each test and
 * checks which step runs, what text shows, where the panel and indicator are parented and when the
 * overlay closes. ShippedTutorial loads the canvas, builds items and definitions and opens the
 * overlay; a tap on OK then leaves the opening state and enters the first usable step. Items
 * finish by a direct Complete(), by an auto-handled touch or by a handler on the same object. The
 * fixture changes process-wide engine state, so its destructor resets the input source, loaded
 * assets and project settings.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/AssetReport.h"
#include "engine/assets/ObjectFile.h"
#include "engine/assets/ProjectFiles.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/scene/Objects.h"
#include "engine/scene/ProjectSettings.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "game/kit/tutorial/KelTutorialController.h"
#include "game/kit/tutorial/KelTutorialItem.h"
#include "game/kit/tutorial/KelTutorialItemHandlerBase.h"
#include "game/kit/tutorial/KelTutorialItemIdentifier.h"
#include "tests/support/SceneContext.h"

using engine::GameObject;
using engine::Vector2;

namespace {

/// A handler that completes its item the moment it starts, as a step already done by the player would.
class CompleteAtOnce final : public KelTutorialItemHandlerBase {
    ENGINE_TYPE(CompleteAtOnce, KelTutorialItemHandlerBase)
protected:
    void WhenStarted() override { TutorialItem()->Complete(); }
};

}  // namespace

ENGINE_REGISTER(CompleteAtOnce, "tests.kit") {}

namespace {

// Gives the centre in screen coordinates, the space in which the finger presses. The component's
// object must carry a RectTransform.
Vector2 Centre(const engine::Component& c) {
    engine::ScreenRect r = c.GetGameObject()->GetComponent<engine::RectTransform>()->ScreenRectangle();
    return Vector2(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
}

/// The level canvas as the game ships it, with its tutorial overlay ready to be given test steps; a scripted finger.
struct ShippedTutorial {
    test::SceneContext ctx;
    engine::ScriptedInputSource finger;
    GameObject* canvas = nullptr;
    GameObject* overlay = nullptr;
    KelTutorialController* tutorial = nullptr;
    engine::Transform* panelHome = nullptr;

    ShippedTutorial() {
        // Preferences, caches and settings are set up before the canvas is loaded, so that the
        // prefab is read under the project's settings and not from objects cached by an earlier
        // test.
        engine::PreferenceStore::OpenInMemory();
        engine::ObjectFile::ClearCache();
        engine::AssetReport::Reset();
        engine::ProjectFiles::LoadProjectSettings();
        engine::Input::SetSource(&finger);
        canvas = engine::Instantiate(engine::Resources::Load<GameObject>("Prefabs/UI/LevelCanvas"));
        overlay = canvas->GetTransform()->Find("Tutorial/Overlay")->GetGameObject();
        tutorial = overlay->GetComponent<KelTutorialController>();
        panelHome = canvas->GetTransform()->Find("Tutorial/Overlay/PanelHome");
        ctx.Step(1);
    }
    ~ShippedTutorial() {
        // The input system holds the address of `finger`, a member of this object, so it has to
        // let go before the member is destroyed.
        engine::Input::SetSource(nullptr);
        engine::Resources::UnloadAll();
        engine::ObjectFile::ClearCache();
        // Undoes LoadProjectSettings(), whose values would otherwise stay in force for later tests
        // in the same process.
        engine::ProjectSettings::Current() = engine::ProjectSettings::Defaults();
    }

    /// A step's subject: an item on a 160 by 160 rectangle whose lower-left corner is at `min` on the screen.
    KelTutorialItem* Item(const std::string& name, const std::string& text, Vector2 min = Vector2(40, 40)) {
        GameObject* go = ctx.Make(name, overlay->GetTransform()->Find("Points")->GetGameObject());
        auto* rect = engine::RectTransform::Of(*go);
        // With both anchors and the pivot in the lower-left corner, the anchored position is the
        // place of the rectangle's own lower-left corner. The default `min` makes a square from 40
        // to 200 on both axes, centred on (120, 120).
        rect->SetAnchors(Vector2(0, 0), Vector2(0, 0));
        rect->SetPivot(Vector2(0, 0));
        rect->SetSizeDelta(Vector2(160, 160));
        rect->SetAnchoredPosition(min);
        auto* item = go->AddComponent<KelTutorialItem>();
        item->SetText(text);
        return item;
    }
    /// A definition linked to `item`, auto-handled or not, with the shipped anchors for panel and indicator.
    KelTutorialItemDefinition Step(KelTutorialItem* item, bool autoHandled = false, bool enabled = true) {
        KelTutorialItemDefinition d;
        d.SetTutorialItem(item);
        d.SetIsAutoHandled(autoHandled);
        d.SetIsEnabled(enabled);
        d.SetInfoPanelPoint(Rect("Tutorial/Overlay/PanelTop"));
        // Without an item there is no rectangle, and the indicator point stays empty until the
        // caller sets one.
        engine::RectTransform* rect =
            item != nullptr ? item->GetGameObject()->GetComponent<engine::RectTransform>() : nullptr;
        d.SetIndicatorPoint(rect);
        // The target is the rectangle a touch must begin in to complete an auto-handled step, here
        // the item's own square.
        if (autoHandled)
            d.SetTarget(rect);
        return d;
    }
    engine::RectTransform* Rect(const std::string& path) const {
        return canvas->GetTransform()->Find(path)->GetGameObject()->GetComponent<engine::RectTransform>();
    }
    void Open(std::vector<KelTutorialItemDefinition> steps) {
        // The steps and the closing text are set while the overlay is still inactive, because
        // activating it is what opens the tutorial.
        tutorial->TutorialItemDefinitions() = std::move(steps);
        tutorial->SetLastInfoText("closing");
        overlay->SetActive(true);
        ctx.Step(1);
    }
    void Tap(Vector2 where) {
        // Press and release each get two frames, so the two never fall into the same frame.
        finger.Press(where);
        ctx.Step(2);
        finger.Release();
        ctx.Step(2);
    }
    void TapOk() { Tap(Centre(*tutorial->OkButton())); }
    std::string Info() const { return tutorial->InfoText()->GetText(); }
    // Also false when a parent of the button is inactive, unlike ActiveSelf(), which reads only
    // the button's own flag.
    bool OkShown() const { return tutorial->OkButton()->GetGameObject()->ActiveInHierarchy(); }
    bool IndicatorShown() const { return tutorial->Indicator()->GetGameObject()->ActiveInHierarchy(); }
    bool Closed() const { return !overlay->ActiveSelf(); }
};

}  // namespace

TEST(KelTutorialController, ADisabledDefinitionIsSkippedAndTheClosingTextWaitsForTheLastOk) {
    ShippedTutorial t;
    KelTutorialItem* first = t.Item("First", "step one");
    KelTutorialItem* second = t.Item("Second", "step two");
    KelTutorialItem* third = t.Item("Third", "step three");
    t.Open({t.Step(first), t.Step(second, false, false), t.Step(third)});
    // Before the first OK no step has begun, which the index shows as -1.
    EXPECT_EQ(t.tutorial->Index(), -1);
    EXPECT_TRUE(t.OkShown());

    t.TapOk();
    EXPECT_EQ(t.tutorial->Index(), 0);
    EXPECT_EQ(t.Info(), "step one");
    EXPECT_FALSE(t.OkShown());
    EXPECT_TRUE(first->IsRunning());
    EXPECT_EQ(t.tutorial->Indicator()->Parent(), first->GetTransform());
    EXPECT_EQ(t.tutorial->InfoPanel()->Parent(), t.Rect("Tutorial/Overlay/PanelTop")->GetTransform());

    first->Complete();
    // The controller moves on inside Complete(), with no frame stepped in between. The index is
    // the position in the whole list, disabled steps included, so it goes from 0 to 2.
    EXPECT_EQ(t.tutorial->Index(), 2);
    EXPECT_EQ(t.Info(), "step three");
    EXPECT_FALSE(second->IsRunning());
    EXPECT_EQ(t.tutorial->Indicator()->Parent(), third->GetTransform());

    third->Complete();
    EXPECT_EQ(t.Info(), "closing");
    EXPECT_TRUE(t.OkShown());
    EXPECT_FALSE(t.IndicatorShown());
    EXPECT_FALSE(t.Closed());

    t.TapOk();
    EXPECT_TRUE(t.Closed());
    // Steps move the panel under their own point, so closing has to bring it back to its home and
    // leave the OK button switched on for the next opening.
    EXPECT_EQ(t.tutorial->InfoPanel()->Parent(), t.panelHome);
    EXPECT_TRUE(t.tutorial->OkButton()->GetGameObject()->ActiveSelf());
}

TEST(KelTutorialController, AnEmptyListShowsTheClosingTextOnTheFirstOkAndClosesOnTheSecond) {
    ShippedTutorial t;
    t.Open({});
    // The first tap looks for a step, finds none and lands in the state that a finished walk also
    // ends in: closing text shown, overlay still open.
    t.TapOk();
    EXPECT_EQ(t.Info(), "closing");
    EXPECT_FALSE(t.Closed());
    t.TapOk();
    EXPECT_TRUE(t.Closed());
}

TEST(KelTutorialController, AnAutoHandledStepIsJudgedByWhereTheTouchBegins) {
    struct Case {
        const char* name;
        Vector2 begin;
        Vector2 end;
        bool completes;
    };
    // The first point is the centre of the square to tap. The second lies outside both that square
    // and the next item's, which spans 400 to 560 by 40 to 200.
    const Vector2 inside(120, 120);
    const Vector2 outside(600, 300);
    const Case cases[] = {
        {"begun and ended inside", inside, inside, true},
        {"begun inside, ended outside", inside, outside, true},
        {"begun outside, ended inside", outside, inside, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShippedTutorial t;
        KelTutorialItem* tap = t.Item("TapHere", "tap the square", Vector2(40, 40));
        KelTutorialItem* next = t.Item("Next", "next step", Vector2(400, 40));
        t.Open({t.Step(tap, true), t.Step(next)});
        t.TapOk();
        ASSERT_EQ(t.Info(), "tap the square");
        int closedEvents = 0;
        t.tutorial->OnClosed().Add([&closedEvents] { ++closedEvents; });

        // The move gets frames of its own between press and release, so that a touch can begin on
        // one side of the square's edge and end on the other.
        t.finger.Press(c.begin);
        t.ctx.Step(2);
        t.finger.MoveTo(c.end);
        t.ctx.Step(2);
        t.finger.Release();
        t.ctx.Step(2);
        EXPECT_EQ(tap->IsCompleted(), c.completes);
        EXPECT_EQ(t.Closed(), !c.completes);
        // A touch that begins outside quits the whole tutorial and raises the closed event once,
        // even when it is dragged into the square before release.
        EXPECT_EQ(closedEvents, c.completes ? 0 : 1);
        if (c.completes)
            EXPECT_EQ(t.Info(), "next step");
        else
            EXPECT_EQ(t.tutorial->InfoPanel()->Parent(), t.panelHome);
    }
}

TEST(KelTutorialController, AnItemIsFoundByItsLinkThenByIdentifierIdThenOnTheTarget) {
    struct Case {
        const char* name;
        bool link;
        const char* id;
        bool target;
        const char* expected;
    };
    // "Named" differs from the identifier's id only in its capital letter, so that case has to
    // miss the identifier and fall through to the target's item.
    const Case cases[] = {
        {"the link wins over id and target", true, "named", true, "linked"},
        {"an id that matches an identifier", false, "named", true, "named"},
        {"an id is compared exactly", false, "Named", true, "on the target"},
        {"no id match falls back to the target's item", false, "nobody", true, "on the target"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShippedTutorial t;
        KelTutorialItem* linked = t.Item("Linked", "linked");
        KelTutorialItem* named = t.Item("Named", "named");
        named->GetGameObject()->AddComponent<KelTutorialItemIdentifier>()->SetId("named");
        KelTutorialItem* onTarget = t.Item("OnTarget", "on the target");
        KelTutorialItemDefinition d = t.Step(c.link ? linked : nullptr);
        d.SetId(c.id);
        if (c.target)
            d.SetTarget(onTarget->GetGameObject()->GetComponent<engine::RectTransform>());
        d.SetIndicatorPoint(t.Rect("Tutorial/Overlay/Points/Move"));
        t.Open({d});
        t.TapOk();
        EXPECT_EQ(t.Info(), c.expected);
        ASSERT_NE(t.tutorial->CurrentItem(), nullptr);
        EXPECT_TRUE(t.tutorial->CurrentItem()->IsRunning());
    }
}

TEST(KelTutorialController, EnablingAClosedTutorialAgainStartsFromTheFirstStep) {
    ShippedTutorial t;
    KelTutorialItem* first = t.Item("First", "step one");
    KelTutorialItem* second = t.Item("Second", "step two");
    t.Open({t.Step(first), t.Step(second)});
    t.TapOk();
    first->Complete();
    ASSERT_EQ(t.Info(), "step two");
    t.Tap(Centre(*t.tutorial->QuitButton()));
    ASSERT_TRUE(t.Closed());

    // The overlay is activated directly, without Open(), so the same definitions are used again
    // and the return to index -1 has to come from the controller itself.
    t.overlay->SetActive(true);
    t.ctx.Step(1);
    EXPECT_EQ(t.tutorial->Index(), -1);
    EXPECT_EQ(t.tutorial->CurrentItem(), nullptr);
    t.TapOk();
    EXPECT_EQ(t.Info(), "step one");
    // An item completed in the first walk can be started again in the second.
    EXPECT_TRUE(first->IsRunning());
}

TEST(KelTutorialController, AStepWhoseItemCannotBeFoundIsSkippedWithAWarningRatherThanStallingTheWalk) {
    ShippedTutorial t;
    // The capture has to exist before the walk begins, since the warning is logged while the
    // controller passes over the missing step.
    engine::LogCapture log;
    KelTutorialItem* last = t.Item("Last", "the last step");
    KelTutorialItemDefinition missing;
    // This definition has an id that no identifier carries and neither a link nor a target, so all
    // three ways to find an item fail.
    missing.SetId("nowhere");
    t.Open({missing, t.Step(last)});
    t.TapOk();
    EXPECT_EQ(t.tutorial->Index(), 1);
    EXPECT_EQ(t.Info(), "the last step");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "'nowhere'"));
}

TEST(KelTutorialController, AnItemDoneAsItStartsLeavesTheFollowingTextNotItsOwn) {
    struct Case {
        const char* name;
        bool quickIsLast;
        const char* expected;
    };
    const Case cases[] = {
        {"followed by another step", false, "step two"},
        {"as the last step", true, "closing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShippedTutorial t;
        KelTutorialItem* quick = t.Item("Quick", "already done");
        quick->GetGameObject()->AddComponent<CompleteAtOnce>();
        KelTutorialItem* other = t.Item("Other", "step two");
        std::vector<KelTutorialItemDefinition> steps = {t.Step(quick)};
        if (!c.quickIsLast)
            steps.push_back(t.Step(other));
        t.Open(steps);
        // `quick` completes while it is being started, so the controller moves on before it is
        // done entering that step. If it wrote the step's text after that, "already done" would
        // replace the text that belongs on screen.
        t.TapOk();
        EXPECT_TRUE(quick->IsCompleted());
        EXPECT_EQ(t.Info(), c.expected);
        // OK is offered again only with the closing text, so it shows here only when no step
        // follows.
        EXPECT_EQ(t.OkShown(), c.quickIsLast);
    }
}

TEST(KelTutorialController, ClosingBeforeAnyOpenLeavesTheInfoPanelWhereTheSceneHasIt) {
    ShippedTutorial t;
    // The overlay ships inactive, so no step has moved the panel yet, and Close() still has to
    // leave it under its home point.
    ASSERT_FALSE(t.overlay->ActiveSelf());
    t.tutorial->Close();
    EXPECT_EQ(t.tutorial->InfoPanel()->Parent(), t.panelHome);
    EXPECT_TRUE(t.Closed());
}

TEST(KelTutorialController, ATouchOutsideQuitsEvenWhenTheQuitButtonCannotBeTapped) {
    ShippedTutorial t;
    KelTutorialItem* tap = t.Item("TapHere", "tap the square");
    t.Open({t.Step(tap, true)});
    t.TapOk();
    // A button that is not interactable ignores taps, so quitting by an outside touch must not
    // depend on the button taking one.
    t.tutorial->QuitButton()->SetInteractable(false);
    t.Tap(Vector2(600, 300));
    EXPECT_TRUE(t.Closed());
}

TEST(KelTutorialController, AQuitTutorialNoLongerFollowsTheItemItWasShowing) {
    ShippedTutorial t;
    KelTutorialItem* first = t.Item("First", "step one");
    KelTutorialItem* second = t.Item("Second", "step two");
    t.Open({t.Step(first), t.Step(second)});
    t.TapOk();
    t.Tap(Centre(*t.tutorial->QuitButton()));
    ASSERT_TRUE(t.Closed());
    first->Complete();  // the player does it anyway, after quitting
    // Were the controller still listening to the item, that Complete() would have moved the index
    // to 1 and started the second step.
    EXPECT_EQ(t.tutorial->Index(), 0);
    EXPECT_FALSE(second->IsRunning());
    // With the overlay closed, IndicatorShown() would be false in any case, so the indicator's own
    // flag is read to see that it was switched off.
    EXPECT_FALSE(t.tutorial->Indicator()->GetGameObject()->ActiveSelf());
}
