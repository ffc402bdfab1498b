/*
 * Checks in which frame timers fire, and how they are cancelled, held or finished. The cases build
 * their own scene context, subscribe and then step frames by hand, so time moves by a known amount
 * and the expected frame can be worked out. TimerProbe supplies hooks that run before and after
 * the timers within a frame, and StepUntil serves the cases where only the eventual firing
 * matters. Handlers write to locals by reference, so those must stay alive while frames are
 * stepped.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/reactive/Disposable.h"
#include "engine/reactive/FrameTimers.h"
#include "engine/reactive/Observables.h"
#include "engine/scene/Component.h"
#include "tests/support/SceneContext.h"

namespace {

/// Runs the given actions in its frame and late hooks.
class TimerProbe : public engine::Component {
    ENGINE_TYPE(TimerProbe, engine::Component)
public:
    std::function<void()> onUpdate;
    std::function<void()> onLate;

protected:
    void Update() override {
        // Both hooks are optional; calling an empty std::function would throw
        // std::bad_function_call.
        if (onUpdate)
            onUpdate();
    }
    void LateUpdate() override {
        if (onLate)
            onLate();
    }
};

// Steps until `done` or `limit` frames; returns the frame counter at which `done` first read true.
int StepUntil(test::SceneContext& ctx, const bool& done, int limit = 300) {
    // `done` is a reference, so a handler running inside Step can set it and end the loop.
    for (int i = 0; i < limit && !done; ++i)
        ctx.Step();
    // -1 means the limit ran out, so a caller that expects more than 0 also catches a timer that
    // did not fire.
    return done ? engine::Time::FrameCount() : -1;
}

}  // namespace

ENGINE_REGISTER(TimerProbe, "tests.reactive") {}

TEST(Timer, FiresOnceOnScaledTimeAfterTheFrameHooksAndBeforeTheLateHooks) {
    test::SceneContext ctx;
    auto* probe = ctx.Make("Probe")->AddComponent<TimerProbe>();
    std::vector<std::string> log;
    int values = 0;
    bool completed = false;
    probe->onUpdate = [&] { log.push_back("update " + std::to_string(engine::Time::FrameCount())); };
    probe->onLate = [&] { log.push_back("late " + std::to_string(engine::Time::FrameCount())); };
    // Made before the first frame: scaled time is 0.02 in frame 0 and grows by 1/60 per frame, so 0.1 s is
    // reached in frame 5 (0.02 + 5/60 = 0.1033).
    engine::Observables::Timer(0.1f).Subscribe(
        [&](std::int64_t v) {
            EXPECT_EQ(v, 0);
            ++values;
            log.push_back("timer " + std::to_string(engine::Time::FrameCount()));
        },
        [&] { completed = true; });
    // Eight steps run frames 0 to 7, two past the due frame, so a second firing would show up in
    // `values`.
    ctx.Step(8);
    EXPECT_EQ(values, 1);
    EXPECT_TRUE(completed);
    auto at = std::find(log.begin(), log.end(), "timer 5");
    ASSERT_NE(at, log.end());
    // Frame 5 logs update, timer and late in that order, so the entries on both sides give the
    // timer's place within the frame.
    EXPECT_EQ(*(at - 1), "update 5");
    EXPECT_EQ(*(at + 1), "late 5");
    // A timer that has fired must also be dropped from the active ones.
    EXPECT_EQ(engine::FrameTimers::Get().ActiveCount(), 0u);
}

TEST(Timer, ADueTimeOfZeroOrLessFiresOnTheNextFrameNeverInsideSubscribe) {
    for (float due : {0.0f, -1.0f}) {
        test::SceneContext ctx;
        auto* probe = ctx.Make("Probe")->AddComponent<TimerProbe>();
        // Frames 0 to 2 pass here, so the next Update is that of frame 3, where the timer is made.
        ctx.Step(3);
        int firedAt = -1;
        probe->onUpdate = [&] {
            if (engine::Time::FrameCount() == 3) {
                engine::Observables::Timer(due).Subscribe([&](std::int64_t) { firedAt = engine::Time::FrameCount(); });
                // Timers run after Update in the same frame, so one could still fire in frame 3;
                // expecting 4 below shows that the subscribing frame is skipped.
                EXPECT_EQ(firedAt, -1) << "due " << due;
            }
        };
        ctx.Step(3);
        EXPECT_EQ(firedAt, 4) << "due " << due;
    }
}

TEST(Timer, TimeScaleZeroHoldsAScaledTimerButNotOneThatIgnoresTheTimeScale) {
    test::SceneContext ctx;
    ctx.Step();
    bool scaled = false;
    bool unscaled = false;
    engine::Time::SetTimeScale(0);
    engine::Observables::Timer(0.1f).Subscribe([&](std::int64_t) { scaled = true; });
    engine::Observables::TimerIgnoringTimeScale(0.1f).Subscribe([&](std::int64_t) { unscaled = true; });
    // Thirty frames of 1/60 s make about 0.5 s of unscaled time, well past 0.1 s, while scaled
    // time stands still.
    ctx.Step(30);
    EXPECT_FALSE(scaled);
    EXPECT_TRUE(unscaled);
    // The held timer was not lost: once scaled time moves again it comes due.
    engine::Time::SetTimeScale(1);
    EXPECT_GT(StepUntil(ctx, scaled), 0);
}

TEST(Timer, DisposingTheSubscriptionBeforeItFiresCancelsIt) {
    test::SceneContext ctx;
    bool fired = false;
    engine::Disposable timer = engine::Observables::Timer(0.05f).Subscribe([&](std::int64_t) { fired = true; });
    // One frame brings scaled time only to 0.02, so the 0.05 s timer is still pending when it is
    // disposed.
    ctx.Step();
    timer.Dispose();
    timer.Dispose();
    ctx.Step(10);
    EXPECT_FALSE(fired);
    EXPECT_EQ(engine::FrameTimers::Get().ActiveCount(), 0u);
}

TEST(Timer, KeepsRunningAcrossASingleSceneLoad) {
    test::SceneContext ctx;
    engine::SceneManager::SetBuildList({{"Next", "Next"}});
    // The loader adds nothing and reports success, which is enough for the empty scene to become
    // the active one.
    engine::SceneManager::SetContentLoader([](engine::Scene, const engine::BuildScene&) { return true; });
    bool fired = false;
    engine::Observables::Timer(0.2f).Subscribe([&](std::int64_t) { fired = true; });
    ctx.Step();
    engine::SceneManager::LoadScene("Next");
    // Three frames bring time to about 0.053 s, so the scene changes while the 0.2 s timer is
    // still waiting.
    ctx.Step(2);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().Name(), "Next");
    EXPECT_GT(StepUntil(ctx, fired), 0);
    // The loader and the build list are static settings, so they are cleared to keep them out of
    // later tests.
    engine::SceneManager::SetContentLoader({});
    engine::SceneManager::SetBuildList({});
}

TEST(Timer, AnIntervalFiresEveryPeriodUntilItsHandlerDisposesIt) {
    test::SceneContext ctx;
    std::vector<std::int64_t> values;
    std::vector<int> frames;
    // Declared before the subscription so that the handler can reach its own handle.
    engine::Disposable interval;
    interval = engine::Observables::Interval(0.05f).Subscribe([&](std::int64_t v) {
        values.push_back(v);
        frames.push_back(engine::Time::FrameCount());
        if (v == 2)
            interval.Dispose();
    });
    // At one tick in three frames, forty frames would give about thirteen ticks; seeing just three
    // shows that the disposal inside the handler worked.
    ctx.Step(40);
    EXPECT_EQ(values, (std::vector<std::int64_t>{0, 1, 2}));
    // From time 0 the first tick is due at 0.05 (frame 2: 0.0533); each later one 0.05 after the frame it fired in.
    EXPECT_EQ(frames, (std::vector<int>{2, 5, 8}));
}

TEST(Timer, AThrowingHandlerIsLoggedAndDoesNotStopTheFrame) {
    test::SceneContext ctx;
    engine::LogCapture capture;
    bool other = false;
    engine::Observables::Timer(0).Subscribe([](std::int64_t) { throw std::runtime_error("bad handler"); });
    // Due in the same frame as the timer that throws, so it shows whether the exception cut the
    // others off.
    engine::Observables::Timer(0).Subscribe([&](std::int64_t) { other = true; });
    ctx.Step(2);
    EXPECT_TRUE(other);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "bad handler"));
}
