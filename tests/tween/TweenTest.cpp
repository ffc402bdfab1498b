/*
 * Plays tweens in a scene stepped frame by frame and checks the values they write, the order of
 * their callbacks and what ends them. A tween is made from a getter and setter or from a
 * transform, set up through chained calls on its handle, and then advanced by stepping the
 * context. Complete, Kill and Restart take effect at once, without a frame. The first frame of a
 * context lasts 0.02 s, so tests that need equal steps run one frame before they create the tween.
 * A handle outlives its tween: after a kill it reports inactive and calls on it change nothing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Tweens.h"
#include "tests/support/SceneContext.h"

namespace {

/// Reads a watched value in its frame and late hooks.
class TweenReader : public engine::Component {
    ENGINE_TYPE(TweenReader, engine::Component)
public:
    // Borrowed pointer that both hooks dereference without a null check, so it must be set before
    // the first frame that runs this component.
    const float* watched = nullptr;
    // Starts at -1, a value the watched float does not take here, so a hook that did not run
    // cannot be mistaken for one that read 0.
    float inUpdate = -1;
    float inLate = -1;

protected:
    void Update() override { inUpdate = *watched; }
    void LateUpdate() override { inLate = *watched; }
};

// A float tween from the current value of `value` to `end`.
engine::Tween FloatTween(float& value, float end, float duration) {
    // Both lambdas keep a reference to the caller's variable, so it must stay alive for as long as
    // the tween can still read or write it.
    return engine::Tweens::To([&value] { return value; }, [&value](float v) { value = v; }, end, duration);
}

// Frames of 1/60 s after a first frame of 0.02 s: the time a tween made before frame 0 has played after n frames.
float PlayedAfter(int frames) {
    // Needs at least one frame, because the first is counted as 0.02 s and the rest as 1/60 s. For
    // 11 frames this gives 0.02 + 10/60, about 0.187 s.
    return 0.02f + static_cast<float>(frames - 1) / 60.0f;
}

// Appends `name` unless it repeats the last entry (updates collapse into one).
void Note(std::vector<std::string>& log, const std::string& name) {
    // The number of updates depends on frame length, so runs are folded to keep the expected order
    // stable: update, update, step is logged as update, step. The same name may appear again once
    // another entry has come between.
    if (log.empty() || log.back() != name)
        log.push_back(name);
}

}  // namespace

ENGINE_REGISTER(TweenReader, "tests.tween") {}

TEST(Tween, EasesOutQuadByDefaultFromTheValueAtItsFirstUpdate) {
    test::SceneContext ctx;
    float value = 0;
    FloatTween(value, 10, 1.0f);
    value = 2;  // changed after creation, before the first update: the tween starts from here
    ctx.Step(11);
    const float p = PlayedAfter(11);
    // With a duration of 1 s the elapsed time is also the progress. At 0.187 OutQuad gives about
    // 0.339, so the value is near 2 + 8 x 0.339 = 4.71. A start value captured at creation would
    // give about 3.39 instead.
    EXPECT_NEAR(value, 2 + 8 * engine::Easing::Evaluate(engine::Ease::OutQuad, p, 1.0f), 1e-4f);
    ctx.Step(60);
    // After 71 frames about 1.19 s have passed. The comparison is exact because a finished tween
    // must land on its end value without rounding left over from the easing.
    EXPECT_EQ(value, 10.0f);
}

TEST(Tween, ADelayedTweenCapturesItsStartValueWhenTheDelayIsOver) {
    test::SceneContext ctx;
    float value = 0;
    std::vector<float> writes;
    engine::Tween t = engine::Tweens::To([&value] { return value; },
                                         [&](float v) {
                                             value = v;
                                             writes.push_back(v);
                                         },
                                         1.0f, 0.5f);
    t.SetDelay(0.2f).SetEase(engine::Ease::Linear);
    ctx.Step(6);  // 0.02 + 5/60 = 0.103 s: still waiting
    EXPECT_TRUE(writes.empty());
    // Changed about 0.1 s before the 0.2 s delay runs out. Had the start been captured at
    // creation, the first writes would begin near 0.
    value = 0.5f;
    ctx.Step(60);
    ASSERT_FALSE(writes.empty());
    // A linear run from 0.5 to 1 cannot dip below its start, so the smallest write shows which
    // start value was captured.
    EXPECT_GE(*std::min_element(writes.begin(), writes.end()), 0.5f);
    EXPECT_EQ(writes.back(), 1.0f);
}

TEST(Tween, CallbacksFireInTheirOrderAndAutoKillComesLast) {
    test::SceneContext ctx;
    float value = 0;
    std::vector<std::string> log;
    engine::Tween t = FloatTween(value, 1, 0.1f);
    // Two loops of 0.1 s finish well inside the 30 frames, about 0.5 s. The step callback marks
    // the end of a loop, including the last, where it comes before the completion callback.
    t.SetLoops(2)
        .OnStart([&] { Note(log, "start"); })
        .OnPlay([&] { Note(log, "play"); })
        .OnUpdate([&] { Note(log, "update"); })
        .OnStepComplete([&] { Note(log, "step"); })
        .OnComplete([&] {
            Note(log, "complete");
            EXPECT_TRUE(t.IsActive());  // not killed before its completion callbacks ran
        })
        .OnKill([&] { Note(log, "kill"); });
    ctx.Step(30);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "play", "update", "step", "update", "step", "complete", "kill"}));
    EXPECT_FALSE(t.IsActive());
}

TEST(Tween, AutoKillCanBeTurnedOffAndThenTheTweenStaysComplete) {
    test::SceneContext ctx;
    float value = 0;
    engine::Tween t = FloatTween(value, 1, 0.1f);
    t.SetAutoKill(false);
    ctx.Step(20);
    EXPECT_TRUE(t.IsActive());
    EXPECT_TRUE(t.IsComplete());
    // Possible because auto-kill is off: with it on, the tween would have died at its completion
    // and the handle could no longer rewind it.
    t.Restart();
    EXPECT_EQ(value, 0.0f);  // rewound to its start value at once
    EXPECT_TRUE(t.IsPlaying());
    ctx.Step(20);
    EXPECT_EQ(value, 1.0f);
}

TEST(Tween, ARestartFromItsOwnCompletionKeepsItAlive) {
    test::SceneContext ctx;
    float value = 0;
    int completions = 0;
    engine::Tween t = FloatTween(value, 1, 0.1f);
    t.OnComplete([&] {
        // Restarts after completions one and two and lets the third pass, so auto-kill then takes
        // the tween. It also shows that auto-kill must look at the state after the callback, or
        // the first restart would be lost. Three runs of 0.1 s fit easily into 60 frames.
        if (++completions < 3)
            t.Restart();
    });
    ctx.Step(60);
    EXPECT_EQ(completions, 3);
    EXPECT_FALSE(t.IsActive());
}

TEST(Tween, KillingFiresTheKillCallbackAndCompletesOnlyWhenAsked) {
    struct Case {
        bool complete;
        float value;
        std::vector<std::string> log;
    };
    // No frame runs before the kill, so a plain kill leaves the value at 0, while a completing
    // kill writes the end value and reports completion before the kill callback.
    for (const Case& c : {Case{false, 0.0f, {"kill"}}, Case{true, 1.0f, {"complete", "kill"}}}) {
        test::SceneContext ctx;
        float value = 0;
        std::vector<std::string> log;
        engine::Tween t = FloatTween(value, 1, 1.0f);
        t.OnComplete([&] { log.push_back("complete"); }).OnKill([&] { log.push_back("kill"); });
        t.Kill(c.complete);
        EXPECT_EQ(log, c.log);
        EXPECT_EQ(value, c.value);
        // Everything on the dead handle is harmless and changes nothing.
        t.Kill();
        t.Complete();
        t.Restart();
        t.Play();
        t.SetEase(engine::Ease::InBack).OnComplete([&] { log.push_back("late"); });
        // Runs about 1.17 s, longer than the tween's 1 s, so a tween revived by one of the calls
        // above would have shown itself in the log by now.
        ctx.Step(70);
        EXPECT_EQ(log, c.log);
        EXPECT_FALSE(t.IsActive());
    }
}

TEST(Tween, CompleteJumpsToTheEndFiresCompletionAndIsIgnoredForEndlessLoops) {
    test::SceneContext ctx;
    float value = 0;
    int completions = 0;
    engine::Tween once = FloatTween(value, 5, 1.0f);
    once.OnComplete([&] { ++completions; });
    once.Complete();
    // The first call completed the tween and auto-kill removed it, so this one meets a dead handle
    // and must not raise the count again.
    once.Complete();
    EXPECT_EQ(value, 5.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(once.IsActive());

    float endless = 0;
    engine::Tween forever = FloatTween(endless, 1, 0.1f);
    forever.SetLoops(-1);
    ctx.Step(2);
    // An endless tween has no final value to jump to, so the call leaves it running. By the end
    // about 1.7 s have played, roughly 17 loops of 0.1 s.
    forever.Complete();
    EXPECT_TRUE(forever.IsActive());
    ctx.Step(100);
    EXPECT_TRUE(forever.IsActive());
    EXPECT_GT(forever.CompletedLoops(), 10);
}

TEST(Tween, LoopsRestartOrGoBackAndForth) {
    struct Case {
        engine::LoopType type;
        float afterOneAndAHalfLoops;
    };
    for (const Case& c : {Case{engine::LoopType::Restart, 0.5f}, Case{engine::LoopType::Yoyo, 0.5f}}) {
        test::SceneContext ctx;
        // Uses up the 0.02 s first frame before the tween exists, so that the tween's time is an
        // exact multiple of the 0.05 s steps below.
        ctx.Step();
        float value = 0;
        engine::Tween t = FloatTween(value, 1, 0.5f);
        t.SetLoops(3, c.type).SetEase(engine::Ease::Linear);
        ctx.Step(15, 0.05);  // 0.75 s: half-way through the second loop
        EXPECT_NEAR(value, c.afterOneAndAHalfLoops, 1e-4f);
        ctx.Step(3, 0.05);  // 0.9 s
        // At 1.5 loops both types read 0.5, so that point cannot tell them apart. At 0.9 / 0.5 =
        // 1.8 loops Restart is at 0.8 on its second run, while Yoyo is on its way back at 1 - 0.8
        // = 0.2.
        EXPECT_NEAR(value, c.type == engine::LoopType::Restart ? 0.8f : 0.2f, 1e-4f);
        ctx.Step(20, 0.05);
        EXPECT_EQ(value, 1.0f);  // an odd number of loops ends at the end either way
    }
}

TEST(Tween, ScaledTweensStopAtTimeScaleZeroAndIndependentOnesDoNot) {
    test::SceneContext ctx;
    float scaled = 0;
    float independent = 0;
    FloatTween(scaled, 1, 0.5f);
    // The boolean form of SetUpdate makes the tween ignore the game's time scale. The other
    // overload, taking an UpdateType, picks the point in the frame instead.
    FloatTween(independent, 1, 0.5f).SetUpdate(true);
    engine::Time::SetTimeScale(0);
    ctx.Step(40);
    EXPECT_EQ(scaled, 0.0f);
    EXPECT_EQ(independent, 1.0f);
}

TEST(Tween, ItsOwnTimeScaleAndTheLayersMultiplyItsSpeed) {
    test::SceneContext ctx;
    ctx.Step();
    float value = 0;
    FloatTween(value, 1, 1.0f).SetEase(engine::Ease::Linear).SetTimeScale(2);
    engine::Tweens::SetTimeScale(0.5f);
    ctx.Step(5, 0.1);
    // The factors 2 and 0.5 cancel out, so 5 frames of 0.1 s move the tween by 0.5. Either factor
    // alone would give 1 or 0.25.
    EXPECT_NEAR(value, 0.5f, 1e-5f);
    // This scale belongs to the whole tween layer and not to the handle, so it is put back to 1
    // before the test ends.
    engine::Tweens::SetTimeScale(1);
}

TEST(Tween, APausedTweenHoldsAndPlayResumesWithAPlayCallback) {
    test::SceneContext ctx;
    ctx.Step();
    float value = 0;
    int plays = 0;
    engine::Tween t = FloatTween(value, 1, 1.0f);
    t.SetEase(engine::Ease::Linear).OnPlay([&] { ++plays; });
    ctx.Step(2, 0.1);
    t.Pause();
    EXPECT_FALSE(t.IsPlaying());
    ctx.Step(5, 0.1);
    // Two frames of 0.1 s were played before the pause and the five after it add nothing. Playing
    // on for one more frame then gives 0.3, which shows that the paused time is not made up.
    EXPECT_NEAR(value, 0.2f, 1e-5f);
    t.Play();
    ctx.Step(1, 0.1);
    EXPECT_NEAR(value, 0.3f, 1e-5f);
    // One call for the first start and one for the resume.
    EXPECT_EQ(plays, 2);
}

TEST(Tween, ALateTweenWritesAfterTheLateHooksAndANormalOneBeforeThem) {
    for (engine::UpdateType type : {engine::UpdateType::Normal, engine::UpdateType::Late}) {
        test::SceneContext ctx;
        float value = 0;
        auto* reader = ctx.Make("Reader")->AddComponent<TweenReader>();
        reader->watched = &value;
        // Runs the hooks once while the value is still 0, so the next frame is the first in which
        // the tween can write.
        ctx.Step();
        FloatTween(value, 1, 1.0f).SetUpdate(type);
        ctx.Step();
        if (type == engine::UpdateType::Normal) {
            // A normal tween writes between the two hooks: Update still sees 0 and LateUpdate sees
            // the new value. A late tween writes after both, so the reader sees 0 and the change
            // shows up in the variable alone.
            EXPECT_EQ(reader->inUpdate, 0.0f);
            EXPECT_GT(reader->inLate, 0.0f);
        } else {
            EXPECT_EQ(reader->inLate, 0.0f);
            EXPECT_GT(value, 0.0f);
        }
    }
}

TEST(Tween, ALinkedTweenDiesWithoutCompletingWhenItsObjectIsDestroyed) {
    test::SceneContext ctx;
    engine::GameObject* body = ctx.Make("Body");
    float value = 0;
    std::vector<std::string> log;
    engine::Tween t = FloatTween(value, 1, 1.0f);
    t.SetLink(body).OnComplete([&] { log.push_back("complete"); }).OnKill([&] { log.push_back("kill"); });
    ctx.Step(5);
    engine::Destroy(body);
    ctx.Step(2);
    // Sampled after two more frames, when the destruction has been noticed. The next 60 frames go
    // past the tween's full second, so a survivor would have moved the value and logged a
    // completion.
    const float frozen = value;
    ctx.Step(60);
    EXPECT_EQ(value, frozen);
    EXPECT_EQ(log, (std::vector<std::string>{"kill"}));
    EXPECT_FALSE(t.IsActive());
}

TEST(Tween, ATweenWhoseTargetDiedIsKilledBeforeItWritesAndTheLossIsLogged) {
    test::SceneContext ctx;
    // Must exist before the frames that log, since the warning is looked up in it at the end.
    engine::LogCapture capture;
    engine::GameObject* ball = ctx.Make("Ball");
    engine::Tween move = engine::Tweens::Move(ball->GetTransform(), {5, 0, 0}, 1.0f);
    ctx.Step(3);
    engine::DestroyImmediate(ball);  // the move would now write through a dangling transform
    ctx.Step(3);
    EXPECT_FALSE(move.IsActive());
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "target was destroyed"));
}

TEST(Tween, NoTweenIsMadeForAMissingTargetOrWithoutAGetterAndSetter) {
    test::SceneContext ctx;
    engine::LogCapture capture;
    engine::GameObject* gone = ctx.Make("Gone");
    // The reference is taken while the object still lives, because the raw pointer must not be
    // used after the destruction below.
    engine::Ref<engine::Transform> dead(gone->GetTransform());
    engine::DestroyImmediate(gone);
    EXPECT_FALSE(engine::Tweens::Move(dead, {1, 1, 1}, 1.0f).IsActive());
    EXPECT_FALSE(engine::Tweens::PunchScale(nullptr, {1, 1, 1}, 1.0f).IsActive());
    EXPECT_FALSE(engine::Tweens::To(
                     nullptr, [](float) {}, 1.0f, 1.0f)
                     .IsActive());
    EXPECT_EQ(engine::Tweens::ActiveCount(), 0);
    // One warning for each refused tween: the destroyed transform, the null transform and the
    // missing getter.
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 3);
}

TEST(Tween, KillingTheTweensOfATargetLeavesOtherTargetsAlone) {
    test::SceneContext ctx;
    engine::Transform* a = ctx.Make("A")->GetTransform();
    engine::Transform* b = ctx.Make("B")->GetTransform();
    engine::Tweens::Move(a, {1, 0, 0}, 1.0f);
    engine::Tweens::Scale(a, {2, 2, 2}, 1.0f);
    engine::Tween other = engine::Tweens::Move(b, {1, 0, 0}, 1.0f);
    EXPECT_TRUE(engine::Tweens::IsTweening(a));
    // Returns how many tweens it killed, here the move and the scale on the same transform. They
    // die before their first frame, so the transform keeps its original position.
    EXPECT_EQ(engine::Tweens::Kill(a), 2);
    EXPECT_FALSE(engine::Tweens::IsTweening(a));
    EXPECT_TRUE(other.IsActive());
    ctx.Step(70);
    EXPECT_TRUE(a->Position().Equals(engine::Vector3::Zero()));
    EXPECT_TRUE(b->Position().Equals({1, 0, 0}));
}

TEST(Tween, TransformTweensReachTheirEndValuesExactly) {
    test::SceneContext ctx;
    engine::GameObject* parent = ctx.Make("Parent");
    parent->GetTransform()->SetPosition({0, 10, 0});
    engine::Transform* t = ctx.Make("Child", parent)->GetTransform();
    engine::Tweens::LocalMove(t, {1, 2, 3}, 0.3f);
    engine::Tweens::Rotate(t, engine::Vector3(0, 90, 0), 0.3f);
    engine::Tweens::Scale(t, {2, 2, 2}, 0.3f);
    engine::Transform* p = parent->GetTransform();
    // Changes y alone, from 10 to 4. The child's local position is unaffected by the moving
    // parent, and as the parent is not rotated, the child's world rotation equals its local one.
    engine::Tweens::MoveY(p, 4, 0.3f);
    ctx.Step(30);
    EXPECT_TRUE(t->LocalPosition().Equals({1, 2, 3}));
    EXPECT_TRUE(t->LocalScale().Equals({2, 2, 2}));
    EXPECT_TRUE(t->Rotation() == engine::Quaternion::Euler(0, 90, 0));
    EXPECT_TRUE(p->Position().Equals({0, 4, 0}));
}

TEST(Tween, AnEulerRotationTurnsTheShortWayRound) {
    test::SceneContext ctx;
    engine::Transform* t = ctx.Make("Turner")->GetTransform();
    t->SetEulerAngles({0, 350, 0});
    engine::Tweens::Rotate(t, engine::Vector3(0, 10, 0), 1.0f).SetEase(engine::Ease::Linear);
    // After 0.52 s the short way gives 350 + 0.52 x 20 = 360.4, which may read as 0.4. The long
    // way would be near 173. The check below accepts both sides of the wrap.
    ctx.Step(31);  // about half-way: through 0°, not back through 180°
    const float y = t->EulerAngles().y;
    EXPECT_TRUE(y > 355.0f || y < 5.0f) << y;
}

TEST(Tween, ASetterThatThrowsKillsOnlyThatTweenAndIsLogged) {
    test::SceneContext ctx;
    engine::LogCapture capture;
    float fine = 0;
    bool killed = false;
    engine::Tween broken =
        engine::Tweens::To([] { return 0.0f; }, [](float) { throw std::runtime_error("setter broke"); }, 1.0f, 1.0f);
    broken.OnKill([&] { killed = true; });
    FloatTween(fine, 1, 0.2f);
    ctx.Step(30);
    EXPECT_TRUE(killed);
    EXPECT_FALSE(broken.IsActive());
    EXPECT_EQ(fine, 1.0f);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "setter broke"));
}

TEST(Tween, ACallbackMayReplaceItselfOrKillItsTween) {
    test::SceneContext ctx;
    float value = 0;
    int first = 0;
    int second = 0;
    engine::Tween t = FloatTween(value, 1, 1.0f);
    t.OnUpdate([&] {
        ++first;
        // Replaces the callback that is currently running, so the tween has to keep the running
        // one alive until it returns. The new one first runs with the next update and then kills
        // the tween from inside its own callback.
        t.OnUpdate([&] {
            ++second;
            t.Kill();
        });
    });
    ctx.Step(5);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(t.IsActive());
}

TEST(Tween, HandlesKeptAcrossARuntimeResetStayDead) {
    engine::Tween kept;
    {
        test::SceneContext ctx;
        // Lasts 10 s and is still active when its context goes, so it is the end of the context
        // that kills it and not completion.
        kept = engine::Tweens::To([] { return 0.0f; }, [](float) {}, 1.0f, 10.0f);
        EXPECT_TRUE(kept.IsActive());
    }
    test::SceneContext ctx;
    float value = 0;
    engine::Tween fresh = FloatTween(value, 1, 1.0f);
    EXPECT_FALSE(kept.IsActive());
    // If the new tween took over the old one's place, a handle that did not notice would kill the
    // new one here.
    kept.Kill();
    EXPECT_TRUE(fresh.IsActive());
}
