/*
 * Checks when a delayed call fires, on unscaled and on scaled time, and how killing it, completing
 * it or destroying its linked object ends it. The tests step frames of 1/60 s and read locals that
 * the callbacks capture by reference. The last test also counts heap allocations around whole
 * rounds of tweens.
 */
#include <gtest/gtest.h>

#include "engine/math/Color.h"
#include "engine/reactive/Observables.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/SceneContext.h"

TEST(DelayedCall, FiresWithTimeScaleZeroWhileAOneShotTimerDoesNot) {
    test::SceneContext ctx;
    ctx.Step();
    engine::Time::SetTimeScale(0);  // the stun of a body must still end while the game is paused
    bool called = false;
    bool timerFired = false;
    engine::Tweens::DelayedCall(1.2f, [&] { called = true; });
    engine::Observables::Timer(1.2f).Subscribe([&](std::int64_t) { timerFired = true; });
    ctx.Step(71);  // 71/60 = 1.183 s
    EXPECT_FALSE(called);
    // Frame 72 lands on 1.2 s, where rounding could decide either way, so the check waits for
    // frame 73 at 1.217 s.
    ctx.Step(2);
    EXPECT_TRUE(called);
    EXPECT_FALSE(timerFired);
}

// The last argument, false, puts the call on scaled time: 30 frames at scale 0 add nothing to its
// delay, then 7 frames at scale 1 add 0.117 s and pass the 0.1 s.
TEST(DelayedCall, OnScaledTimeItWaitsForTheGame) {
    test::SceneContext ctx;
    ctx.Step();
    engine::Time::SetTimeScale(0);
    bool called = false;
    engine::Tweens::DelayedCall(
        0.1f, [&] { called = true; }, false);
    ctx.Step(30);
    EXPECT_FALSE(called);
    engine::Time::SetTimeScale(1);
    ctx.Step(7);
    EXPECT_TRUE(called);
}

TEST(DelayedCall, ANegativeDelayCountsAsZeroAndFiresAtTheNextTweenUpdate) {
    test::SceneContext ctx;
    int calls = 0;
    engine::Tween call = engine::Tweens::DelayedCall(-3.0f, [&] { ++calls; });
    // Even without a delay the callback does not run inside DelayedCall itself, so the caller
    // holds the handle before it fires.
    EXPECT_EQ(calls, 0);
    ctx.Step();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(call.IsActive());
    ctx.Step(5);
    EXPECT_EQ(calls, 1);
}

TEST(DelayedCall, KillingCancelsTheCallAndCompletingMakesItAtOnce) {
    test::SceneContext ctx;
    int cancelled = 0;
    int completed = 0;
    engine::Tween a = engine::Tweens::DelayedCall(0.1f, [&] { ++cancelled; });
    engine::Tween b = engine::Tweens::DelayedCall(0.1f, [&] { ++completed; });
    a.Kill();
    b.Complete();
    EXPECT_EQ(completed, 1);
    // Half a second is well past both 0.1 s delays, so unchanged counters show that neither call
    // is still waiting.
    ctx.Step(30);
    EXPECT_EQ(cancelled, 0);
    EXPECT_EQ(completed, 1);
    b.Complete();  // completing a dead call is harmless
    EXPECT_EQ(completed, 1);
}

TEST(DelayedCall, AMissingCallbackIsHarmless) {
    test::SceneContext ctx;
    engine::Tween call = engine::Tweens::DelayedCall(0.05f, nullptr);
    ctx.Step(10);
    EXPECT_FALSE(call.IsActive());
}

TEST(DelayedCall, ALinkedCallIsDroppedWithoutRunningWhenItsObjectIsDestroyed) {
    test::SceneContext ctx;
    engine::GameObject* ball = ctx.Make("Ball");
    bool called = false;
    engine::Tweens::DelayedCall(0.1f, [&] { called = true; }).SetLink(ball);
    ctx.Step();
    // Only one frame, 0.017 s, has passed by now, so the call is still pending when its object
    // goes.
    engine::Destroy(ball);
    ctx.Step(30);
    EXPECT_FALSE(called);
}

TEST(DelayedCall, TweensStartedDuringPlayReuseTheirStorageOnceWarm) {
    // What a match starts on a throw, a score and a bounce: a delayed call holding two handles, a punch of a
    // label's scale and a colour tween of an image. Once the first round has come and gone, later rounds
    // reach the heap no more.
    test::SceneContext ctx;
    engine::GameObject* go = ctx.Make("Label");
    engine::Ref<engine::Transform> t = go->GetTransform();
    engine::Ref<engine::GameObject> owner = go;
    engine::Color colour;
    int calls = 0;
    auto round = [&] {
        engine::Tweens::DelayedCall(0.1f, [t, owner, &calls] {
            if (t && owner)
                ++calls;
        });
        engine::Tweens::PunchScale(t, engine::Vector3(0.2f, 0.2f, 0.2f), 0.5f, 10, 1.0f);
        engine::Tweens::To([&colour] { return colour; }, [&colour](engine::Color c) { colour = c; },
                           engine::Color(1, 0, 0, 1), 0.3f, owner);
    };
    // The warm-up round. Its longest tween takes 0.5 s, so all three have ended within the 60
    // frames and their storage is free again before the count is taken.
    round();
    ctx.Step(60);
    const std::size_t before = test::AllocationCount();
    for (int i = 0; i < 3; ++i) {
        round();
        ctx.Step(60);
    }
    // The counter covers the whole program, so this also requires that 180 frames of stepping
    // allocate nothing.
    EXPECT_EQ(test::AllocationCount() - before, 0u);
    // One call from the warm-up and three from the counted rounds.
    EXPECT_EQ(calls, 4);
    EXPECT_FLOAT_EQ(colour.r, 1.0f);
}
