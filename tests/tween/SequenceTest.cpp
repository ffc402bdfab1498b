/*
 * Tests how a sequence lays tweens, intervals and callbacks on one timeline, and how completing,
 * killing, restarting and looping it act on the nested tweens. Most tests animate plain floats
 * through Linear and step a SteppedContext by frames of 0.05 s, so an expected value is simply the
 * elapsed share of a tween's duration. Items have to be added before the sequence starts playing;
 * from then on the nested tweens follow the sequence.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "tests/support/SceneContext.h"

namespace {

// The tween reads and writes `value` by reference, so the float must outlive it.
engine::Tween Linear(float& value, float end, float duration) {
    engine::Tween t = engine::Tweens::To([&value] { return value; }, [&value](float v) { value = v; }, end, duration);
    t.SetEase(engine::Ease::Linear);
    return t;
}

// A context past its first frame, so that every later frame can be given an exact length.
struct SteppedContext {
    test::SceneContext ctx;
    SteppedContext() { ctx.Step(); }
    void Advance(int frames, double delta = 0.05) { ctx.Step(frames, delta); }
};

}  // namespace

TEST(Sequence, PlacesItemsByAppendJoinInsertAndIntervals) {
    SteppedContext s;
    float a = 0, b = 0, c = 0, d = 0;
    engine::Sequence seq = engine::Tweens::CreateSequence();
    seq.Append(Linear(a, 1, 0.5f))          // 0.0 - 0.5
        .Join(Linear(b, 1, 0.25f))          // 0.0 - 0.25
        .AppendInterval(0.25f)              // 0.5 - 0.75
        .Append(Linear(c, 1, 0.5f))         // 0.75 - 1.25
        .Insert(0.1f, Linear(d, 1, 0.2f));  // 0.1 - 0.3
    // The appended items set the length: 0.5 + 0.25 + 0.5. The joined and inserted tweens end
    // earlier and add nothing.
    EXPECT_FLOAT_EQ(seq.Duration(), 1.25f);
    s.Advance(4);  // 0.2 s
    // At 0.2 s, a is 0.2 / 0.5, b is 0.2 / 0.25, and d, which began at 0.1 s, is 0.1 / 0.2.
    EXPECT_NEAR(a, 0.4f, 1e-5f);
    EXPECT_NEAR(b, 0.8f, 1e-5f);
    EXPECT_NEAR(d, 0.5f, 1e-5f);
    EXPECT_EQ(c, 0.0f);
    s.Advance(10);  // 0.7 s: in the interval
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_EQ(d, 1.0f);
    EXPECT_EQ(c, 0.0f);
    s.Advance(5);  // 0.95 s
    // c began at 0.75 s, so it is 0.2 / 0.5 of the way.
    EXPECT_NEAR(c, 0.4f, 1e-5f);
    s.Advance(10);
    EXPECT_EQ(c, 1.0f);
    EXPECT_FALSE(seq.IsActive());
}

// If the start were read while building, the second fade would run from 1 to 1, and alpha would be
// 1 here instead of 0.5.
TEST(Sequence, ANestedTweensStartValueIsReadWhenPlaybackReachesIt) {
    SteppedContext s;
    float alpha = 1;
    engine::Sequence fade = engine::Tweens::CreateSequence();
    fade.Append(Linear(alpha, 0, 0.5f)).Append(Linear(alpha, 1, 0.5f));
    s.Advance(15);  // 0.75 s: the second fade started from 0, where the first left it
    EXPECT_NEAR(alpha, 0.5f, 1e-5f);
}

TEST(Sequence, CallbacksOnTheTimelineFireWhenPassedButNotOnComplete) {
    std::vector<std::string> log;
    auto build = [&log] {
        engine::Sequence seq = engine::Tweens::CreateSequence();
        seq.AppendCallback([&log] { log.push_back("at start"); })
            .AppendInterval(0.2f)
            .AppendCallback([&log] { log.push_back("after 0.2"); })
            .AppendInterval(0.2f)
            .OnComplete([&log] { log.push_back("complete"); });
        return seq;
    };
    {
        SteppedContext s;
        // The returned handle is dropped; the sequence plays on without it.
        build();
        s.Advance(1);
        EXPECT_EQ(log, (std::vector<std::string>{"at start"}));
        // Eleven frames, 0.55 s, are past the end at 0.4 s, so the callback at 0.2 s and then the
        // completion have run.
        s.Advance(10);
        EXPECT_EQ(log, (std::vector<std::string>{"at start", "after 0.2", "complete"}));
    }
    log.clear();
    {
        SteppedContext s;
        engine::Sequence seq = build();
        // Completed before any frame, the sequence jumps over both timeline callbacks and runs
        // only its own OnComplete.
        seq.Complete();
        EXPECT_EQ(log, (std::vector<std::string>{"complete"}));
        EXPECT_FALSE(seq.IsActive());
    }
}

TEST(Sequence, CompletingSkipsNestedCallbacksButLeavesEveryValueAtItsEnd) {
    SteppedContext s;
    float a = 0, b = 0;
    int nestedCompletions = 0;
    engine::Tween first = Linear(a, 3, 1.0f);
    first.OnComplete([&] { ++nestedCompletions; });
    engine::Sequence seq = engine::Tweens::CreateSequence();
    seq.Append(first).Append(Linear(b, 4, 1.0f));
    // At 0.1 s the first tween is at 0.3 and the second has not begun, so completing must finish a
    // running tween and one that never started.
    s.Advance(2);
    seq.Complete();
    EXPECT_EQ(a, 3.0f);
    EXPECT_EQ(b, 4.0f);
    EXPECT_EQ(nestedCompletions, 0);
}

TEST(Sequence, ANestedTweenCannotBeControlledOnItsOwnAndDiesWithItsSequence) {
    SteppedContext s;
    engine::LogCapture capture;
    float a = 0;
    bool nestedKilled = false;
    engine::Tween inner = Linear(a, 1, 1.0f);
    inner.OnKill([&] { nestedKilled = true; });
    engine::Sequence seq = engine::Tweens::CreateSequence();
    seq.Append(inner);
    inner.Kill();
    inner.Pause();
    EXPECT_TRUE(inner.IsActive());
    // One warning each for the refused Kill and Pause.
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 2);
    s.Advance(4);
    // 0.2 s of 1 s: the tween kept moving, so the pause had no effect.
    EXPECT_NEAR(a, 0.2f, 1e-5f);
    seq.Kill();
    EXPECT_TRUE(nestedKilled);
    EXPECT_FALSE(inner.IsActive());
}

TEST(Sequence, AStartedSequenceTakesNoMoreItems) {
    SteppedContext s;
    engine::LogCapture capture;
    float a = 0, b = 0;
    engine::Sequence seq = engine::Tweens::CreateSequence();
    seq.Append(Linear(a, 1, 0.5f));
    s.Advance(1);
    engine::Tween late = Linear(b, 1, 0.5f);
    seq.Append(late);
    // The refused tween leaves the length at 0.5 s.
    EXPECT_FLOAT_EQ(seq.Duration(), 0.5f);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "has started"));
    s.Advance(20);
    EXPECT_EQ(b, 1.0f);  // it simply plays on its own
}

TEST(Sequence, AFadeLoopThatRestartsFromItsCompletionRunsForeverAlsoAtTimeScaleZero) {
    SteppedContext s;
    float alpha = 1;
    engine::Sequence loop = engine::Tweens::CreateSequence();
    loop.Append(Linear(alpha, 0, 0.5f)).Append(Linear(alpha, 1, 0.5f));
    // The callback captures `loop` by reference, so the variable must live as long as the sequence
    // can complete.
    loop.OnComplete([&] {
        loop.Complete();  // nothing to do: it has just completed
        loop.Restart();
    });
    // Unscaled time lets the loop advance although the time scale is 0.
    loop.SetUpdate(true);
    engine::Time::SetTimeScale(0);
    for (int pass = 0; pass < 3; ++pass) {
        s.Advance(10);  // 0.5 s
        EXPECT_NEAR(alpha, 0.0f, 1e-5f) << "pass " << pass;
        s.Advance(10);  // 1.0 s
        // This frame completes the pass and restarts it. The second fade ends at 1 and the first
        // one starts at 1, so alpha shows no jump.
        EXPECT_EQ(alpha, 1.0f) << "pass " << pass;
        EXPECT_TRUE(loop.IsActive());
    }
}

TEST(Sequence, RestartRewindsEveryNestedTweenToItsStartValue) {
    SteppedContext s;
    float a = 0, b = 10;
    engine::Sequence seq = engine::Tweens::CreateSequence();
    seq.Append(Linear(a, 1, 0.5f)).Append(Linear(b, 20, 0.5f));
    // Without this the sequence would be gone once it ended, and there would be nothing left to
    // restart.
    seq.SetAutoKill(false);
    s.Advance(30);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 20.0f);
    seq.Restart();
    // Both floats are back before any frame is stepped, including b, whose tween comes second.
    EXPECT_EQ(a, 0.0f);
    EXPECT_EQ(b, 10.0f);
    s.Advance(5);
    EXPECT_NEAR(a, 0.5f, 1e-5f);
}

TEST(Sequence, RestartLoopsBeginEachLoopFromTheStartValuesAndYoyoLoopsTurnRound) {
    for (engine::LoopType type : {engine::LoopType::Restart, engine::LoopType::Yoyo}) {
        SteppedContext s;
        float a = 0;
        int passedCallback = 0;
        engine::Sequence seq = engine::Tweens::CreateSequence();
        seq.Append(Linear(a, 1, 0.5f)).AppendCallback([&] { ++passedCallback; });
        seq.SetLoops(2, type);
        s.Advance(13);  // 0.65 s: 0.15 into the second loop
        // The second loop is 0.15 / 0.5 = 0.3 of the way: a restarted loop climbs from 0 to 0.3, a
        // yoyo loop falls from 1 to 0.7.
        EXPECT_NEAR(a, type == engine::LoopType::Restart ? 0.3f : 0.7f, 1e-5f);
        s.Advance(10);
        EXPECT_EQ(a, type == engine::LoopType::Restart ? 1.0f : 0.0f);
        // The callback sits at the end of the timeline and runs once per loop, also when the yoyo
        // plays that loop backwards.
        EXPECT_EQ(passedCallback, 2);
    }
}
