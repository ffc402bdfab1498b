/*
 * Runs small visual effects frame by frame and compares heights, alphas, rotations and active
 * states with values worked out from their timing. Most tests configure a component, step a scene
 * that is already past its first frame, and read the result from the transform, the canvas group
 * or the object. The bounce and the fade move through easing curves, so their expected values come
 * from quadratic formulas at known frames. Time scale and the number of active tweens are global,
 * which is why the scale is put back after each case.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/Objects.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "game/kit/effects/KelBounceEffect.h"
#include "game/kit/effects/KelContinuousBlobLightProjector.h"
#include "game/kit/effects/KelContinuousCanvasGroupFadeInOutEffect.h"
#include "game/kit/effects/KelContinuousRotater.h"
#include "game/kit/effects/KelSetActiveByCanvasGroupAlpha.h"
#include "tests/kit/KitTestSupport.h"
#include "tests/support/SceneContext.h"

using engine::CanvasGroup;
using engine::Quaternion;
using engine::Vector3;

namespace {

constexpr float kNear = 1e-3f;

/// A scene context past its first frame, whose time step is the fixed step rather than 1/60 s.
struct RunningScene : test::SceneContext {
    // With the first frame spent here, a later Step(n) can be read as n / 60 seconds, so 30 frames
    // are 0.5 s.
    RunningScene() { Step(1); }
};

/// Sets the game's time scale for one test.
struct ScopedTimeScale {
    explicit ScopedTimeScale(float scale) { engine::Time::SetTimeScale(scale); }
    // Goes back to 1 rather than to the earlier scale, also when a failed ASSERT leaves the test
    // early.
    ~ScopedTimeScale() { engine::Time::SetTimeScale(1.0f); }
};

float Y(const engine::Component& c) {
    return c.GetTransform()->Position().y;
}

}  // namespace

TEST(BounceEffect, HopsUpInHalfItsTimeLandsAtTheEndAndStartsTheNextHopAtOnce) {
    struct Case {
        const char* what;
        float bounceTime, bounceHeight, baseY;
        int frame;  // frames after enabling
        float y;
    };
    // Half of the bounce time goes up and half comes down. With 0.5 s each half is 15 frames, so
    // frame 5 is a third of the rise: 1 - (2/3)^2, about 0.556. Frame 20 is a third of the fall: 1
    // - (1/3)^2, about 0.889. The raised row peaks at 3 + 2 = 5, as the height is added to the
    // starting y.
    const Case cases[] = {
        {"at the start", 0.5f, 1, 0, 0, 0},
        {"top at 0.25 s", 0.5f, 1, 0, 15, 1},
        {"landed at 0.5 s", 0.5f, 1, 0, 30, 0},
        {"top of the second hop", 0.5f, 1, 0, 45, 1},
        {"tenth landing", 0.5f, 1, 0, 300, 0},
        {"the rise decelerates (OutQuad)", 0.5f, 1, 0, 5, 1 - (2 / 3.0f) * (2 / 3.0f)},
        {"the fall accelerates (InQuad)", 0.5f, 1, 0, 20, 1 - (1 / 3.0f) * (1 / 3.0f)},
        {"from a raised start, a taller hop", 1.0f, 2, 3, 30, 5},
        {"the raised start is the ground", 1.0f, 2, 3, 60, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunningScene ctx;
        engine::GameObject* go = ctx.Make("Indicator");
        go->GetTransform()->SetPosition(Vector3(2, c.baseY, -1));
        // Kept inactive while it is configured, so that the first hop begins at activation with
        // the row's time and height, and frame 0 is the moment of enabling.
        go->SetActive(false);
        auto* bounce = go->AddComponent<KelBounceEffect>();
        bounce->SetBounceTime(c.bounceTime);
        bounce->SetBounceHeight(c.bounceHeight);
        go->SetActive(true);
        ctx.Step(c.frame);
        EXPECT_NEAR(Y(*bounce), c.y, kNear);
        EXPECT_FLOAT_EQ(bounce->GetTransform()->Position().x, 2.0f);
        EXPECT_FLOAT_EQ(bounce->GetTransform()->Position().z, -1.0f);
    }
}

TEST(BounceEffect, AHopUnderWayWhenDisabledComesDownAndNoNewHopStartsUntilEnabledAgain) {
    RunningScene ctx;
    auto* bounce = ctx.Make("Indicator")->AddComponent<KelBounceEffect>();
    // Ten of the 15 rising frames give a height of 1 - (1/3)^2, about 0.889, so the hop is well
    // off the ground when it is disabled.
    ctx.Step(10);
    ASSERT_GT(Y(*bounce), 0.5f);
    bounce->SetEnabled(false);
    // 10 + 20 frames make up the whole 30-frame hop: disabling lets it finish rather than freezing
    // or dropping the object.
    ctx.Step(20);
    EXPECT_NEAR(Y(*bounce), 0.0f, kNear);
    // 15 more frames is where another hop would be at its top, so a hop started by mistake could
    // not be missed.
    ctx.Step(15);
    EXPECT_NEAR(Y(*bounce), 0.0f, kNear) << "no hop after the disable";

    bounce->SetEnabled(true);
    ctx.Step(15);
    EXPECT_NEAR(Y(*bounce), 1.0f, kNear);
}

TEST(BounceEffect, HopsDueBeforeTheLastOneLandedStillStartFromTheGround) {
    // A hop every 0.3 s that lasts 0.5 s: without landing the late hop first the object would creep upwards.
    RunningScene ctx;
    auto* bounce = ctx.Make("Indicator")->AddComponent<KelBounceEffect>();
    bounce->SetBounceTime(0.5f);
    ctx.Step(1);
    bounce->StartBounce();
    float highest = 0.0f;
    for (int frame = 0; frame < 600; ++frame) {
        // 17 frames are about 0.283 s and a hop takes 30, so each of these calls comes while the
        // hop before it is still under way.
        if (frame % 17 == 0)
            bounce->StartBounce();
        ctx.Step(1);
        // The maximum is taken on every frame, because a drift of the ground level would show at
        // the peaks between calls.
        highest = std::max(highest, Y(*bounce));
    }
    EXPECT_LE(highest, 1.0f + kNear);
    bounce->SetEnabled(false);
    // 40 frames outlast a full 30-frame hop, so whatever was under way at the disable has landed
    // by now.
    ctx.Step(40);
    EXPECT_NEAR(Y(*bounce), 0.0f, kNear);
}

TEST(FadeLoop, FadesOutThenInAndRepeatsOnTheHostClockEvenWhileTheGameIsPaused) {
    struct Case {
        const char* what;
        float timeScale;
        int frame;
        float alpha;
    };
    // A full cycle is 60 frames, 30 out and 30 in. Frame 150 is two cycles and a fade out, hence
    // alpha 0. The rows with time scale 0 expect the same alphas as running ones, so the fade must
    // not use scaled time.
    const Case cases[] = {
        {"half way out", 1, 15, 0.25f},  // OutQuad: 3/4 of the way down at half the time
        {"out at 0.5 s", 1, 30, 0},
        {"in at 1.0 s", 1, 60, 1},
        {"out again at 1.5 s", 1, 90, 0},
        {"in again at 2.0 s", 1, 120, 1},
        {"paused game: out at 0.5 s", 0, 30, 0},
        {"paused game: in at 1.0 s", 0, 60, 1},
        {"paused game: out at 2.5 s", 0, 150, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunningScene ctx;
        // Set before the effect is added, so that the paused rows run under scale 0 from their
        // first fade.
        ScopedTimeScale scale(c.timeScale);
        engine::GameObject* go = ctx.Make("Prompt");
        auto* group = go->AddComponent<CanvasGroup>();
        go->AddComponent<KelContinuousCanvasGroupFadeInOutEffect>();
        ctx.Step(c.frame);
        EXPECT_NEAR(group->Alpha(), c.alpha, kNear);
    }
}

TEST(FadeLoop, StartEffectMidFadeJumpsToOneAndStartsOverWhileStopPausesAndDisablingEndsAtOne) {
    RunningScene ctx;
    engine::GameObject* go = ctx.Make("Prompt");
    auto* group = go->AddComponent<CanvasGroup>();
    auto* fade = go->AddComponent<KelContinuousCanvasGroupFadeInOutEffect>();
    // Two thirds of the way through the fade out, the alpha is (1/3)^2, about 0.111.
    ctx.Step(20);
    ASSERT_LT(group->Alpha(), 0.5f);

    fade->StartEffect();
    EXPECT_FLOAT_EQ(group->Alpha(), 1.0f) << "the old loop completes first";
    ctx.Step(30);
    EXPECT_NEAR(group->Alpha(), 0.0f, kNear) << "the new loop starts from there";
    // The count covers all tweens, so an old loop left running beside the new one would make it 2.
    EXPECT_EQ(engine::Tweens::ActiveCount(), 1) << "one loop only";

    // This stops the loop partway through the fade in, where the alpha would visibly change over
    // the next 20 frames if the loop were still running.
    ctx.Step(10);
    fade->StopEffect();
    const float paused = group->Alpha();
    ctx.Step(20);
    EXPECT_FLOAT_EQ(group->Alpha(), paused);

    fade->RestartEffect();
    EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
    ctx.Step(30);
    EXPECT_NEAR(group->Alpha(), 0.0f, kNear);

    fade->SetEnabled(false);
    // Read without a step in between: disabling has to complete the fade within the call and leave
    // no sequence behind.
    EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
    EXPECT_FALSE(fade->FadeSequence());
    ctx.Step(20);
    EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
}

TEST(FadeLoop, WithoutACanvasGroupItWarnsOnceAndDoesNothing) {
    RunningScene ctx;
    engine::LogCapture log;
    auto* fade = ctx.Make("Prompt")->AddComponent<KelContinuousCanvasGroupFadeInOutEffect>();
    ctx.Step(5);
    // These calls come after the component has already met the missing group, so none of them may
    // crash or add to the single warning.
    fade->StartEffect();
    fade->RestartEffect();
    fade->StopEffect();
    ctx.Step(5);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "'Prompt' has no canvas group"));
    EXPECT_EQ(fade->GetGameObject()->GetComponent<CanvasGroup>(), nullptr) << "nothing is added";
}

TEST(FadeLoop, ZeroDurationsNeitherHangNorStopTheGame) {
    RunningScene ctx;
    engine::GameObject* go = ctx.Make("Prompt");
    auto* group = go->AddComponent<CanvasGroup>();
    auto* fade = go->AddComponent<KelContinuousCanvasGroupFadeInOutEffect>();
    ASSERT_TRUE(kit_test::SetField(*fade, "fadeInDuration", 0.0f));
    ASSERT_TRUE(kit_test::SetField(*fade, "fadeOutDuration", -1.0f));
    // Starts over once both durations are set, so that the new loop can take them up. A loop of no
    // length could spin forever within one step, so merely reaching the checks below is part of
    // the test; the alpha itself only has to stay in range.
    fade->StartEffect();
    ctx.Step(10);
    EXPECT_GE(group->Alpha(), 0.0f);
    EXPECT_LE(group->Alpha(), 1.0f);
}

TEST(ContinuousRotation, TheRotaterTurnsPerFrameAboutItsOwnAxisAndTheProjectorRollsPerSecond) {
    struct Case {
        const char* what;
        bool projector;
        float rate;  // degrees per frame (rotater) or per second (projector)
        Vector3 axis;
        Vector3 startEuler;
        int frames;
        float turned;  // degrees about the (own) axis
    };
    const Case cases[] = {
        {"defaults: 5 degrees a frame about z", false, 5, Vector3(0, 0, 1), Vector3(0, 0, 0), 12, 60},
        {"own axis of a turned object", false, 5, Vector3(0, 0, 1), Vector3(0, 90, 0), 6, 30},
        {"own y axis", false, 3, Vector3(0, 1, 0), Vector3(30, 0, 0), 10, 30},
        {"projector: 10 degrees a second", true, 10, Vector3(0, 0, 1), Vector3(0, 0, 0), 60, 10},
        {"projector about a turned forward", true, 45, Vector3(0, 0, 1), Vector3(20, 70, 0), 60, 45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunningScene ctx;
        engine::GameObject* go = ctx.Make("Spinner");
        const Quaternion start = Quaternion::Euler(c.startEuler);
        go->GetTransform()->SetRotation(start);
        // The projector is given only a speed; the axis in its rows serves just to work out the
        // expected rotation.
        if (c.projector) {
            go->AddComponent<KelContinuousBlobLightProjector>()->SetSpeed(c.rate);
        } else {
            auto* rotater = go->AddComponent<KelContinuousRotater>();
            rotater->SetAngle(c.rate);
            rotater->SetAxis(c.axis);
        }
        // The same number of frames means different things for the two: 12 frames at 5 degrees a
        // frame turn 60 degrees, while 60 frames at 10 degrees a second turn 10.
        ctx.Step(c.frames);
        // Multiplying on the right turns about the object's own axis. The other order would turn
        // about the world axis, and the rows that start rotated would differ.
        const Quaternion expected = start * Quaternion::AngleAxis(c.turned, c.axis);
        // The dot product of two unit quaternions is the cosine of half the angle between them, so
        // this bound allows roughly half a degree of error.
        EXPECT_GT(Quaternion::Dot(go->GetTransform()->Rotation(), expected), 1.0f - 1e-5f);
    }
}

TEST(ActiveByAlpha, TheObjectIsActiveExactlyWhileTheAlphaIsAboveZero) {
    struct Case {
        const char* what;
        float startAlpha;
        float laterAlpha;
        bool activeAtStart, activeLater;
    };
    const Case cases[] = {
        {"exactly 0 deactivates", 1, 0, true, false},
        {"0.01 activates again", 0, 0.01f, false, true},
        {"hidden from the start", 0, 0, false, false},
        {"full to half stays", 1, 0.5f, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunningScene ctx;
        engine::GameObject* view = ctx.Make("View");
        auto* group = view->AddComponent<CanvasGroup>();
        // Set before the watching component is added, so that this is the first alpha it sees.
        group->SetAlpha(c.startAlpha);
        view->AddComponent<KelSetActiveByCanvasGroupAlpha>();
        ctx.Step(1);
        EXPECT_EQ(view->ActiveSelf(), c.activeAtStart);
        group->SetAlpha(c.laterAlpha);
        // In the row going from 0 to 0.01 the object is inactive by now, so the watch has to keep
        // running while its own object is off or it could never switch it on again.
        ctx.Step(1);
        EXPECT_EQ(view->ActiveSelf(), c.activeLater);
    }
}

TEST(ActiveByAlpha, AConstantAlphaCausesNoFurtherCallsAndAWatchedGroupElsewhereWorks) {
    RunningScene ctx;
    engine::GameObject* panel = ctx.Make("Panel");
    auto* group = panel->AddComponent<CanvasGroup>();
    engine::GameObject* content = ctx.Make("Content", panel);
    auto* watch = content->AddComponent<KelSetActiveByCanvasGroupAlpha>();
    ASSERT_TRUE(kit_test::SetReference(*watch, "canvasGroup", group));
    group->SetAlpha(0);
    ctx.Step(2);
    EXPECT_FALSE(content->ActiveSelf());
    EXPECT_EQ(content->GetComponent<CanvasGroup>(), nullptr) << "the set group is used, none added";

    content->SetActive(true);  // by hand: the alpha did not change, so the watch leaves it
    ctx.Step(3);
    EXPECT_TRUE(content->ActiveSelf());

    // The alpha has to leave 0 and come back for the watch to act again, since it responds to
    // changes; setting 0 once more would leave the object active.
    group->SetAlpha(0.3f);
    ctx.Step(1);
    group->SetAlpha(0);
    ctx.Step(1);
    EXPECT_FALSE(content->ActiveSelf());

    engine::Destroy(watch);
    // The step lets the destruction take effect before the alpha changes, so a response afterwards
    // could only come from a watch that had outlived its component.
    ctx.Step(1);
    group->SetAlpha(1);
    ctx.Step(1);
    EXPECT_FALSE(content->ActiveSelf()) << "the watch ended at teardown";
}

TEST(ActiveByAlpha, AnObjectWithoutAGroupGetsOne) {
    RunningScene ctx;
    engine::GameObject* view = ctx.Make("View");
    view->AddComponent<KelSetActiveByCanvasGroupAlpha>();
    ctx.Step(1);
    ASSERT_NE(view->GetComponent<CanvasGroup>(), nullptr);
    // By the rule tested above, staying active means that the added group starts with an alpha
    // above 0, so adding the component does not hide the object.
    EXPECT_TRUE(view->ActiveSelf());
}
