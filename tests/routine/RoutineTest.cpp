/*
 * Pins down when routines resume, what ends them and when their coroutine frames are destroyed.
 * The tests start small coroutines on a component, advance the scene with Step and compare the
 * entries in a journal, most of which carry a frame number, so that both the order and the frame
 * are checked. A counter raised by the destructor of a local object shows when a coroutine frame
 * has gone. Time moves on only through Step, which is why the expected frame numbers can be exact.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineScheduler.h"
#include "tests/support/SceneContext.h"

namespace {

using Journal = std::vector<std::string>;

std::string Frame() {
    return std::to_string(engine::Time::FrameCount());
}

/// Owns routines in the tests and writes its frame, late and physics-step hooks to a journal.
class RoutineHost : public engine::Component {
    ENGINE_TYPE(RoutineHost, engine::Component)
public:
    // Null until a test sets it, so the hooks stay silent and the journal holds just the routines'
    // own entries.
    Journal* journal = nullptr;
    // Separate from the journal because physics steps do not come once per frame: with steps of
    // 0.02 s and frames of 1/60 s some frames have none.
    bool logSteps = false;

protected:
    void Update() override { Write("update"); }
    void LateUpdate() override { Write("late"); }
    void PhysicsStep() override {
        if (logSteps)
            Write("step");
    }

private:
    void Write(const char* what) {
        if (journal != nullptr)
            journal->push_back(std::string(what) + " " + Frame());
    }
};

// Counts how often the frame of a routine holding it was destroyed.
struct FrameSentinel {
    int* destroyed;
    // Runs whenever the coroutine's locals are destroyed: when the body ends, when an exception
    // leaves it, or when a suspended frame is destroyed.
    ~FrameSentinel() { ++*destroyed; }
};

// Writes ticks + 1 entries, one before the first wait and one after each wait. The log is held by
// reference, so it has to outlive the routine.
engine::Routine Ticker(Journal& log, int* destroyed, int ticks) {
    FrameSentinel sentinel{destroyed};
    log.push_back("tick " + Frame());
    for (int i = 0; i < ticks; ++i) {
        co_await engine::NextFrame();
        log.push_back("tick " + Frame());
    }
}

// The wait is taken by value and so lives in the coroutine frame. What a predicate inside it
// captured by reference must still outlive the routine.
engine::Routine Waiting(Journal& log, engine::Wait wait, const char* name) {
    co_await std::move(wait);
    log.push_back(std::string(name) + " " + Frame());
}

struct Fixture {
    test::SceneContext ctx;
    Journal log;
    int destroyed = 0;
    RoutineHost* host = nullptr;

    // After this Step the frame counter reads 0, so a routine started by a test runs its first
    // segment in frame 0 and can resume in frame 1 at the earliest.
    Fixture() {
        host = ctx.Make("Host")->AddComponent<RoutineHost>();
        ctx.Step();  // past the first frame, whose delta is the fixed step
    }
    engine::GameObject* Object() const { return host->GetGameObject(); }
    int TickCount() const {
        return static_cast<int>(
            std::count_if(log.begin(), log.end(), [](const std::string& s) { return s.rfind("tick", 0) == 0; }));
    }
};

}  // namespace

ENGINE_REGISTER(RoutineHost, "tests.routine") {}

TEST(Routine, TheFirstSegmentRunsInsideStartAndTheNextAfterTheFrameHooksOfTheNextFrame) {
    Fixture f;
    f.host->journal = &f.log;
    engine::RoutineHandle h = engine::StartRoutine(f.host, Ticker(f.log, &f.destroyed, 2));
    EXPECT_EQ(f.log, (Journal{"tick 0"}));
    EXPECT_TRUE(h.IsRunning());
    f.ctx.Step(3);
    // Within a frame the tick falls between the update and late entries. Frame 3 has hook entries
    // alone, because the body ended with its second wait in frame 2.
    EXPECT_EQ(f.log, (Journal{"tick 0", "update 1", "tick 1", "late 1", "update 2", "tick 2", "late 2", "update 3",
                              "late 3"}));
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(f.destroyed, 1);
}

TEST(Routine, StartingOnAnInactiveObjectFailsWithAnErrorAndRunsNothing) {
    Fixture f;
    engine::LogCapture capture;
    f.Object()->SetActive(false);
    engine::RoutineHandle h = engine::StartRoutine(f.host, Ticker(f.log, &f.destroyed, 1));
    EXPECT_FALSE(h.IsRunning());
    EXPECT_TRUE(f.log.empty());
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "not active"));
    // Without an owner the start must fail too, and still return a handle that can be asked.
    EXPECT_FALSE(engine::StartRoutine(nullptr, Ticker(f.log, &f.destroyed, 1)).IsRunning());
}

TEST(Routine, DeactivatingTheObjectStopsItsRoutinesForGoodEvenIfReactivatedAtOnce) {
    struct Case {
        const char* what;
        bool throughParent;
    };
    for (const Case& c : {Case{"the object itself", false}, Case{"its parent", true}}) {
        Fixture f;
        engine::GameObject* parent = f.ctx.Make("Parent");
        f.Object()->GetTransform()->SetParent(parent->GetTransform(), false);
        engine::RoutineHandle h = engine::StartRoutine(f.host, Ticker(f.log, &f.destroyed, 10));
        f.ctx.Step();
        engine::GameObject* switched = c.throughParent ? parent : f.Object();
        // Off and on again with no frame between, so merely looking at the active state in the
        // next frame would miss the change.
        switched->SetActive(false);
        switched->SetActive(true);
        f.ctx.Step(5);
        // One tick from the start and one from the single Step before the switch; the five frames
        // afterwards add none.
        EXPECT_EQ(f.TickCount(), 2) << c.what;
        EXPECT_FALSE(h.IsRunning()) << c.what;
        EXPECT_EQ(f.destroyed, 1) << c.what;
    }
}

TEST(Routine, DisablingOnlyTheComponentKeepsItsRoutinesRunning) {
    Fixture f;
    engine::StartRoutine(f.host, Ticker(f.log, &f.destroyed, 3));
    f.host->SetEnabled(false);
    f.ctx.Step(5);
    // All 3 + 1 ticks appear, so the routine ran to its own end and was not cut short; the count
    // of 1 below comes from that normal end.
    EXPECT_EQ(f.TickCount(), 4);
    EXPECT_EQ(f.destroyed, 1);
}

TEST(Routine, DestroyingTheOwnerOrItsObjectStopsItsRoutines) {
    for (bool destroyObject : {false, true}) {
        Fixture f;
        engine::RoutineHandle h = engine::StartRoutine(f.host, Ticker(f.log, &f.destroyed, 10));
        if (destroyObject)
            engine::Destroy(f.Object());
        else
            engine::Destroy(f.host);
        f.ctx.Step(3);
        EXPECT_EQ(f.TickCount(), 1);
        EXPECT_FALSE(h.IsRunning());
        EXPECT_EQ(f.destroyed, 1);
    }
}

TEST(Routine, AStoppedRoutineNeverResumesAndItsFrameIsDestroyedAtOnce) {
    Fixture f;
    engine::RoutineHandle h = engine::StartRoutine(f.host, Ticker(f.log, &f.destroyed, 10));
    engine::StopRoutine(h);
    // Checked before any Step, so the frame has to be destroyed inside StopRoutine and not in a
    // later frame.
    EXPECT_EQ(f.destroyed, 1);
    EXPECT_FALSE(h.IsRunning());
    engine::StopRoutine(h);  // stopping again is harmless
    f.ctx.Step(3);
    EXPECT_EQ(f.TickCount(), 1);
}

TEST(Routine, StopAllEndsOnlyTheRoutinesOfThatComponent) {
    Fixture f;
    // A second component on the same object tells a stop by component from a stop by object.
    auto* other = f.Object()->AddComponent<RoutineHost>();
    engine::RoutineHandle a = engine::StartRoutine(f.host, Ticker(f.log, &f.destroyed, 10));
    engine::RoutineHandle b = engine::StartRoutine(f.host, Ticker(f.log, &f.destroyed, 10));
    engine::RoutineHandle c = engine::StartRoutine(other, Ticker(f.log, &f.destroyed, 10));
    engine::StopAllRoutines(f.host);
    EXPECT_FALSE(a.IsRunning());
    EXPECT_FALSE(b.IsRunning());
    EXPECT_TRUE(c.IsRunning());
    engine::StopRoutine(c);
}

TEST(Routine, ARoutineThatStopsItselfEndsAtItsNextWait) {
    Fixture f;
    engine::RoutineHandle self;
    // The handle comes in by reference because it is assigned only after StartRoutine returns. The
    // first wait makes sure of that: by the time the body resumes, `me` refers to this routine.
    auto body = [](Journal& log, engine::RoutineHandle& me) -> engine::Routine {
        co_await engine::NextFrame();
        // A running body cannot be torn down under itself, so it goes on to its next co_await.
        // That is why "after stop" is expected in the log and "never" is not.
        engine::StopRoutine(me);
        log.push_back("after stop");
        co_await engine::NextFrame();
        log.push_back("never");
    };
    self = engine::StartRoutine(f.host, body(f.log, self));
    f.ctx.Step(3);
    EXPECT_EQ(f.log, (Journal{"after stop"}));
    EXPECT_FALSE(self.IsRunning());
}

TEST(Routine, ScaledSecondsWaitForGameTimeAndRealSecondsDoNot) {
    Fixture f;
    // From frame 0 (time 0.02), 0.1 s of game time passes in frame 6 (0.02 + 6/60 = 0.12).
    engine::StartRoutine(f.host, Waiting(f.log, engine::WaitForSeconds(0.1f), "scaled"));
    f.ctx.Step(8);
    EXPECT_EQ(f.log, (Journal{"scaled 6"}));

    f.log.clear();
    // From here on the counter is at 8, and game time stands still while real time goes on.
    engine::Time::SetTimeScale(0);
    engine::StartRoutine(f.host, Waiting(f.log, engine::WaitForSeconds(0.1f), "scaled"));
    engine::StartRoutine(f.host, Waiting(f.log, engine::WaitForSecondsRealtime(0.1f), "real"));
    f.ctx.Step(30);
    // Six frames of 1/60 s make 0.1 s, and 8 + 6 = 14. The scaled wait has not ended after 30
    // frames.
    EXPECT_EQ(f.log, (Journal{"real 14"}));
    engine::Time::SetTimeScale(1);
    // The scaled wait needs six frames of running game time; the seventh leaves room for rounding,
    // so just the number of entries is checked.
    f.ctx.Step(7);
    EXPECT_EQ(f.log.size(), 2u);
}

TEST(Routine, AWaitOfZeroSecondsResumesInTheNextFrameThatIsNotPaused) {
    Fixture f;
    engine::StartRoutine(f.host, Waiting(f.log, engine::WaitForSeconds(0), "zero"));
    engine::StartRoutine(f.host, Waiting(f.log, engine::WaitForSeconds(-2), "negative"));
    f.ctx.Step();
    EXPECT_EQ(f.log, (Journal{"zero 1", "negative 1"}));

    // At time scale 0 not even a wait of no time ends; it ends in the first frame after the scale is back.
    f.log.clear();
    engine::Time::SetTimeScale(0);
    engine::StartRoutine(f.host, Waiting(f.log, engine::WaitForSeconds(0), "zero"));
    engine::StartRoutine(f.host, Waiting(f.log, engine::WaitForSeconds(-2), "negative"));
    f.ctx.Step(5);
    EXPECT_TRUE(f.log.empty());
    engine::Time::SetTimeScale(1);
    f.ctx.Step();
    // The pause began after frame 1 and lasted five frames, 2 to 6, so the first running frame is
    // 7. The two entries keep the order in which the routines were started.
    EXPECT_EQ(f.log, (Journal{"zero 7", "negative 7"}));
}

TEST(Routine, PredicatesAreTestedOncePerFrameFromTheNextFrameOn) {
    Fixture f;
    int checks = 0;
    bool open = false;
    engine::StartRoutine(f.host, Waiting(f.log, engine::WaitUntil([&] {
                                             ++checks;
                                             return open;
                                         }),
                                         "until"));
    engine::StartRoutine(f.host, Waiting(f.log, engine::WaitWhile([&] { return !open; }), "while"));
    // Waiting does not test the predicate at once, even though an open condition could have let
    // the routine continue.
    EXPECT_EQ(checks, 0);
    f.ctx.Step(3);
    EXPECT_EQ(checks, 3);
    open = true;
    f.ctx.Step(2);
    EXPECT_EQ(f.log, (Journal{"until 4", "while 4"}));
    // Frames 1 to 4 test it once each. The last Step adds no check, because the routine ended in
    // frame 4.
    EXPECT_EQ(checks, 4);
}

TEST(Routine, AWaitForTheFixedUpdateResumesRightAfterThePhysicsStep) {
    Fixture f;
    f.host->journal = &f.log;
    f.host->logSteps = true;
    f.ctx.Step();
    f.log.clear();
    engine::StartRoutine(f.host, Waiting(f.log, engine::WaitForFixedUpdate(), "fixed"));
    // A frame as long as one physics step makes sure that a step happens in it; a frame of 1/60 s
    // is shorter than the step and could pass without one.
    f.ctx.Step(1, 0.02);
    // Fatal, because the next lines index the log.
    ASSERT_GE(f.log.size(), 3u);
    EXPECT_EQ(f.log[0], "step 2");
    EXPECT_EQ(f.log[1], "fixed 2");
    EXPECT_EQ(f.log[2], "update 2");

    f.log.clear();
    engine::Time::SetTimeScale(0);  // no physics steps, so no resumption
    engine::StartRoutine(f.host, Waiting(f.log, engine::WaitForFixedUpdate(), "fixed"));
    f.ctx.Step(5);
    // The update and late hooks still write during these frames, so the log is searched for the
    // routine's entry instead of being expected empty.
    EXPECT_TRUE(
        std::none_of(f.log.begin(), f.log.end(), [](const std::string& s) { return s.rfind("fixed", 0) == 0; }));
}

TEST(Routine, AWaitForTheEndOfFrameResumesAfterTheLateHooksOfTheSameFrame) {
    Fixture f;
    f.host->journal = &f.log;
    auto body = [](Journal& log) -> engine::Routine {
        // The first wait carries the body into the middle of frame 1, so that the second wait
        // starts between the update and late hooks and can end in that same frame.
        co_await engine::NextFrame();
        log.push_back("before " + Frame());
        co_await engine::WaitForEndOfFrame();
        log.push_back("end of frame " + Frame());
    };
    engine::StartRoutine(f.host, body(f.log));
    f.ctx.Step();
    EXPECT_EQ(f.log, (Journal{"update 1", "before 1", "late 1", "end of frame 1"}));
}

TEST(Routine, WaitingOnAnotherRoutineResumesOnceItEndsByFinishingOrBeingStopped) {
    for (bool stopChild : {false, true}) {
        Fixture f;
        engine::RoutineHandle child = engine::StartRoutine(f.host, Ticker(f.log, &f.destroyed, 2));
        auto parent = [](Journal& log, engine::RoutineHandle other) -> engine::Routine {
            co_await other;
            log.push_back("parent " + Frame());
        };
        engine::StartRoutine(f.host, parent(f.log, child));
        // Stopped before a frame has passed, the child leaves "tick 0" alone and the parent goes
        // on in frame 1. A child that finishes lets the parent resume in the frame of its last
        // tick, frame 2.
        if (stopChild)
            engine::StopRoutine(child);
        f.ctx.Step(4);
        if (stopChild)
            EXPECT_EQ(f.log, (Journal{"tick 0", "parent 1"}));
        else
            EXPECT_EQ(f.log, (Journal{"tick 0", "tick 1", "tick 2", "parent 2"}));
    }
}

TEST(Routine, AwaitingARoutineDirectlyRunsItOnTheSameOwnerFirst) {
    Fixture f;
    auto inner = [](Journal& log) -> engine::Routine {
        log.push_back("inner starts " + Frame());
        co_await engine::NextFrame();
        log.push_back("inner ends " + Frame());
    };
    auto quick = [](Journal& log) -> engine::Routine {
        log.push_back("quick " + Frame());
        co_return;
    };
    // The captures live in the lambda object and not in the coroutine frame, so `outer` must stay
    // alive until the routine has ended; as a local of the test it does.
    auto outer = [&](Journal& log) -> engine::Routine {
        co_await quick(log);  // ends within its first segment: no wait at all
        log.push_back("after quick " + Frame());
        // The first part of inner runs at once, still in frame 0, and outer resumes in frame 1,
        // the frame in which inner ends.
        co_await inner(log);
        log.push_back("outer ends " + Frame());
    };
    engine::StartRoutine(f.host, outer(f.log));
    f.ctx.Step(2);
    EXPECT_EQ(f.log, (Journal{"quick 0", "after quick 0", "inner starts 0", "inner ends 1", "outer ends 1"}));
    // The awaited routines must not stay behind in the scheduler once outer is done.
    EXPECT_EQ(engine::RoutineScheduler::Get().RunningCount(), 0u);
}

TEST(Routine, AnExceptionThatEscapesARoutineIsLoggedAndEndsOnlyThatRoutine) {
    Fixture f;
    engine::LogCapture capture;
    auto failing = [](int* destroyed) -> engine::Routine {
        FrameSentinel sentinel{destroyed};
        co_await engine::NextFrame();
        throw std::runtime_error("routine broke");
    };
    engine::RoutineHandle bad = engine::StartRoutine(f.host, failing(&f.destroyed));
    engine::StartRoutine(f.host, Ticker(f.log, &f.destroyed, 3));
    f.ctx.Step(4);
    EXPECT_FALSE(bad.IsRunning());
    EXPECT_EQ(f.TickCount(), 4);
    // Both routines hold a sentinel: one is destroyed by the exception on its way out, the other
    // by the normal end after four ticks.
    EXPECT_EQ(f.destroyed, 2);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "routine broke"));
}

TEST(Routine, ARoutineNeverStartedIsDestroyedWithoutRunning) {
    Journal log;
    int destroyed = 0;
    { engine::Routine unused = Ticker(log, &destroyed, 1); }
    // Calling the coroutine creates it suspended, so not even the entry before its first wait is
    // written.
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(destroyed, 0);  // its body never began, so its locals never existed
}

TEST(Routine, TheRuntimeResetDestroysEveryRoutineFrame) {
    Journal log;
    int destroyed = 0;
    {
        // The inner scope ends the context before the checks, while the log and the counter
        // outside it are still there for the routines to use.
        test::SceneContext ctx;
        auto* host = ctx.Make("Host")->AddComponent<RoutineHost>();
        engine::StartRoutine(host, Ticker(log, &destroyed, 100));
        engine::StartRoutine(host, Waiting(log, engine::WaitForSeconds(100), "never"));
    }
    // Two routines are ended but one holds a sentinel, so the count is 1; the other is covered by
    // the scheduler's running count.
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(engine::RoutineScheduler::Get().RunningCount(), 0u);
}
