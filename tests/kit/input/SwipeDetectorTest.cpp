/*
 * Plays scripted touches to two swipe detectors and compares the events they raise with what the
 * finger did. One detector reports a direction once the finger is far enough from a reference
 * point, which then moves to the reported position. The other reports the start of a touch, its
 * updates, and at the end a vector with a duration. Listeners in the fixtures append to shared
 * records, so tests that loop over cases clear the record before each one, and destroy the old
 * detector where each case makes its own.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/Objects.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/kit/input/KelSwipeDetector.h"
#include "game/kit/input/KelTimedSwipeDetector.h"
#include "tests/kit/KitTestSupport.h"

using engine::Vector2;

namespace {

class SwipeDetectorTest : public test::ScriptedInputTest {
protected:
    KelSwipeDetector* MakeDetector(bool onlyAfterRelease) {
        engine::GameObject* go = ctx.Make("Swipes");
        auto* detector = go->AddComponent<KelSwipeDetector>();
        // The flag is set before the first step, so the detector has its mode by the time it sees
        // a touch; the expectation exposes a field that could not be set.
        EXPECT_TRUE(kit_test::SetField(*detector, "detectSwipeOnlyAfterRelease", onlyAfterRelease));
        detector->OnSwipe.Add([this](KelSwipeData d) { swipes.push_back(d); });
        return detector;
    }

    std::vector<KelSwipeData> swipes;
};

}  // namespace

TEST_F(SwipeDetectorTest, OneMoveIsClassifiedByItsDominantAxisOnceItPassesTwentyPixels) {
    struct Case {
        const char* what;
        Vector2 move;
        KelSwipeDirection expected;  // None: no swipe at all
    };
    // Each axis is held against 20 px by itself and must exceed it: {20, -20} is 28.3 px long and
    // still no swipe. When both axes are equally long the horizontal one wins, so {30, 30} is
    // Right and not Up.
    const Case cases[] = {
        {"exactly 20 px right is none", {20, 0}, KelSwipeDirection::None},
        {"20.5 px right", {20.5f, 0}, KelSwipeDirection::Right},
        {"20.5 px left", {-20.5f, 3}, KelSwipeDirection::Left},
        {"20.5 px up", {4, 20.5f}, KelSwipeDirection::Up},
        {"20.5 px down", {0, -20.5f}, KelSwipeDirection::Down},
        {"exactly 20 px down and 20 across is none", {20, -20}, KelSwipeDirection::None},
        {"a diagonal tie goes right", {30, 30}, KelSwipeDirection::Right},
        {"a diagonal tie goes left", {-30, 30}, KelSwipeDirection::Left},
        {"a small wobble is none", {8, -12}, KelSwipeDirection::None},
    };
    const Vector2 start(300, 500);
    for (bool onlyAfterRelease : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (onlyAfterRelease ? " (at release)" : " (while moving)"));
            // The listener writes to the fixture's vector, so swipes from the last case would be
            // counted in this one.
            swipes.clear();
            KelSwipeDetector* detector = MakeDetector(onlyAfterRelease);
            script.Press(start);
            ctx.Step();
            script.MoveTo(start + c.move);
            ctx.Step();
            // While moving the swipe is seen in the move's frame; at release only then.
            EXPECT_EQ(swipes.size(), !onlyAfterRelease && c.expected != KelSwipeDirection::None ? 1u : 0u);
            script.Release();
            ctx.Step();
            if (c.expected == KelSwipeDirection::None) {
                EXPECT_TRUE(swipes.empty());
            } else {
                // One swipe in total holds for both modes: after a report while moving, the finger
                // lies on the new reference and the release adds nothing.
                ASSERT_EQ(swipes.size(), 1u);
                EXPECT_EQ(swipes[0].Direction, c.expected);
                // StartPosition is where the finger is now, EndPosition the reference it was measured from.
                EXPECT_TRUE(swipes[0].StartPosition.Equals(start + c.move));
                EXPECT_TRUE(swipes[0].EndPosition.Equals(start));
            }
            // A detector left alive would report the next case's swipe a second time.
            engine::DestroyImmediate(detector->GetGameObject());
        }
    }
}

// With 7 px a frame, 7 and 14 stay below the limit and 21 passes it. Counting restarts there, so
// the next reports come at 42 and 63, and the drag ends at 70. A reference that stayed at the
// start would report again at 28.
TEST_F(SwipeDetectorTest, ASlowDragGivesAChainOfSwipesEachMeasuredFromTheLastReport) {
    MakeDetector(false);
    const Vector2 start(100, 400);
    script.Press(start);
    ctx.Step();
    for (int i = 1; i <= 10; ++i) {
        script.MoveTo(start + Vector2(7.0f * i, 0));
        ctx.Step();
    }
    script.Release();  // 7 px beyond the last report: no further swipe
    ctx.Step();
    const float reported[] = {21, 42, 63};
    // ASSERT rather than EXPECT, because the loop below indexes three entries.
    ASSERT_EQ(swipes.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(swipes[i].Direction, KelSwipeDirection::Right);
        EXPECT_FLOAT_EQ(swipes[i].StartPosition.x, start.x + reported[i]);
        // Each swipe ends where the one before it was reported, and the first at the press:
        // offsets 0, 21 and 42.
        EXPECT_FLOAT_EQ(swipes[i].EndPosition.x, start.x + (i == 0 ? 0 : reported[i - 1]));
    }
}

TEST_F(SwipeDetectorTest, OnlyTheFingerThatWentDownFirstIsFollowedUntilItLifts) {
    struct Case {
        const char* what;
        bool secondFingerDrags;
        bool firstFingerDrags;
        std::size_t expected;
    };
    const Case cases[] = {
        {"a second finger's drag is ignored", true, false, 0},
        {"a second finger does not reset the first one's reference", true, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        swipes.clear();
        KelSwipeDetector* detector = MakeDetector(false);
        script.Press({100, 100});
        ctx.Step();
        script.MoveTo({110, 100});  // 10 px: no swipe yet
        ctx.Step();
        // Pressed while the first finger is 10 px into its drag, so a detector that took its
        // reference anew on every press would lose those 10 px.
        script.PressFinger(7, {500, 500});
        ctx.Step();
        if (c.secondFingerDrags) {
            // Pressing a finger that is already down moves it, here by 120 px, far more than a
            // swipe needs.
            script.PressFinger(7, {500, 620});
            ctx.Step();
            script.ReleaseFinger(7);
            ctx.Step();
        }
        if (c.firstFingerDrags) {
            // Measured from 100 this is 25 px and a swipe; measured from 110 it would be 15 px and
            // none. The expected EndPosition of (100, 100) confirms the reference.
            script.MoveTo({125, 100});  // 25 px from where it went down, 15 from the last frame
            ctx.Step();
        }
        script.Release();
        ctx.Step();
        ASSERT_EQ(swipes.size(), c.expected);
        if (c.expected == 1) {
            EXPECT_EQ(swipes[0].Direction, KelSwipeDirection::Right);
            EXPECT_TRUE(swipes[0].EndPosition.Equals(Vector2(100, 100)));
        }
        engine::DestroyImmediate(detector->GetGameObject());
    }
}

namespace {

// What the listeners saw since the last reset. Entries of swipes and seconds with the same index
// belong to one event; updates are counted without their values.
struct TimedRecord {
    std::vector<Vector2> started;
    std::vector<Vector2> swipes;
    std::vector<float> seconds;
    int updates = 0;
};

class TimedSwipeTest : public test::ScriptedInputTest {
protected:
    KelTimedSwipeDetector* MakeDetector() {
        auto* detector = ctx.Make("TimedSwipes")->AddComponent<KelTimedSwipeDetector>();
        detector->OnSwipeStarted.Add([this](Vector2 p) { seen.started.push_back(p); });
        detector->OnSwipe.Add([this](Vector2 v, float s) {
            seen.swipes.push_back(v);
            seen.seconds.push_back(s);
        });
        detector->OnSwipeUpdate.Add([this](Vector2, float) { ++seen.updates; });
        return detector;
    }
    // An overlay canvas with an event system and one 200 x 200 image at the bottom-left; returns its root.
    engine::GameObject* MakeUi() {
        engine::GameObject* canvas = ctx.Make("Canvas");
        auto* c = canvas->AddComponent<engine::Canvas>();
        c->SetReferenceResolution({720, 1280});
        canvas->AddComponent<engine::EventSystem>();
        engine::GameObject* panel = ctx.Make("Panel", canvas);
        auto* rect = engine::RectTransform::Of(*panel);
        // Anchors and pivot at 0 pin the panel's own corner to the canvas corner, so it covers 0
        // to 200 on both axes: a press at (100, 100) hits it and one at (400, 600) misses.
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({0, 0});
        rect->SetPivot({0, 0});
        rect->SetSizeDelta({200, 200});
        panel->AddComponent<engine::Image>();
        ctx.Step();  // the UI pass draws it, so hit tests see it
        return canvas;
    }

    TimedRecord seen;
};

}  // namespace

TEST_F(TimedSwipeTest, ATouchReportsItsStartAndAtItsEndTheVectorBackToTheStartWithItsDuration) {
    struct Case {
        const char* what;
        Vector2 end;
        int frames;
    };
    const Case cases[] = {
        {"a tap", {400, 300}, 1},
        {"a swipe to the right", {520, 300}, 6},
        {"a slow swipe down", {400, 100}, 30},
    };
    // One detector serves the whole table, so each touch must also leave it ready for the next.
    MakeDetector();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        seen = {};
        script.Press({400, 300});
        ctx.Step();
        // For a tap the loop does not run, which keeps the division by frames - 1 from being a
        // division by 0. Otherwise the last pass has a factor of 1 and reaches the end point
        // before the release.
        for (int i = 1; i < c.frames; ++i) {
            script.MoveTo(Vector2::Lerp({400, 300}, c.end, static_cast<float>(i) / (c.frames - 1)));
            ctx.Step();
        }
        script.Release();
        ctx.Step();
        ASSERT_EQ(seen.started.size(), 1u);
        EXPECT_TRUE(seen.started[0].Equals(Vector2(400, 300)));
        ASSERT_EQ(seen.swipes.size(), 1u);
        // The vector runs from end to start, so a swipe to the right has a negative x: 400 - 520 =
        // -120.
        EXPECT_NEAR(seen.swipes[0].x, 400 - c.end.x, 1e-3f);
        EXPECT_NEAR(seen.swipes[0].y, 300 - c.end.y, 1e-3f);
        // Time runs from the press frame to the release frame. With 6 frames these are the press
        // step and five moves, 0.1 s at 1/60 s each.
        EXPECT_NEAR(seen.seconds[0], c.frames * kFrame, 1e-4f);
    }
}

TEST_F(TimedSwipeTest, ATouchThatBeganOverTheUiReportsNothingButWithoutAnEventSystemEveryTouchCounts) {
    struct Case {
        const char* what;
        bool withUi;
        Vector2 press;
        bool reports;
    };
    const Case cases[] = {
        {"over the panel", true, {100, 100}, false},
        {"beside the panel", true, {400, 600}, true},
        {"no event system in the scene", false, {100, 100}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        seen = {};
        engine::GameObject* ui = c.withUi ? MakeUi() : nullptr;
        KelTimedSwipeDetector* detector = MakeDetector();
        script.Press(c.press);
        ctx.Step();
        // From (100, 100) this leads to x = 250, off the panel, and still nothing may be reported:
        // where the touch began decides.
        script.MoveTo(c.press + Vector2(150, 0));
        ctx.Step();
        script.Release();
        ctx.Step();
        EXPECT_EQ(seen.started.size(), c.reports ? 1u : 0u);
        EXPECT_EQ(seen.swipes.size(), c.reports ? 1u : 0u);
        // The single update comes from the move; the press and release frames give none.
        EXPECT_EQ(seen.updates, c.reports ? 1 : 0);
        engine::DestroyImmediate(detector->GetGameObject());
        // The event system must be gone before the last case, which tests a scene without one.
        if (ui != nullptr)
            engine::DestroyImmediate(ui);
    }
}

TEST_F(TimedSwipeTest, OneFingerIsFollowedFromItsStartToItsEndAndOtherFingersAreIgnored) {
    MakeDetector();
    script.Press({100, 100});
    ctx.Step();
    script.PressFinger(3, {600, 900});
    ctx.Step();
    script.Release();  // the first finger lifts: the second becomes touch 0, without a start of its own
    ctx.Step();
    // Finger 3 travels 200 px and then lifts while it is the sole touch. Neither may raise an
    // event, so the counts below stay at one start and one swipe.
    script.PressFinger(3, {600, 700});
    ctx.Step();
    script.ReleaseFinger(3);
    ctx.Step();
    ASSERT_EQ(seen.started.size(), 1u);
    ASSERT_EQ(seen.swipes.size(), 1u);
    // The first finger never moved, so its vector is zero; taking the end point from finger 3
    // would give a large one.
    EXPECT_TRUE(seen.swipes[0].Equals(Vector2(0, 0)));
    // The next finger down starts a swipe of its own.
    script.Press({300, 300});
    ctx.Step();
    script.MoveTo({300, 500});
    ctx.Step();
    script.Release();
    ctx.Step();
    ASSERT_EQ(seen.swipes.size(), 2u);
    EXPECT_TRUE(seen.swipes[1].Equals(Vector2(0, -200)));
}
