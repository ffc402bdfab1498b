/*
 * Checks how routines and continuations react to engine::Task: completed, pending, failed, empty
 * or abandoned. A TaskHost component owns the routines, a TaskCompletionSource finishes the task
 * by hand, and each step leaves a line in a local log. Most checks read the log straight after the
 * completing call, with no frame stepped in between, which is how they prove that resuming happens
 * inside that call. The log must be declared before the routine starts and outlive it, since the
 * routines hold it by reference.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/routine/Routine.h"
#include "engine/routine/Task.h"
#include "engine/routine/TaskCompletionSource.h"
#include "tests/support/SceneContext.h"

namespace {

struct AdResult {
    bool isCompleted = false;
    bool isFailed = false;
};

/// Owns the routines that await tasks.
class TaskHost : public engine::Component {
    ENGINE_TYPE(TaskHost, engine::Component)
};

// Logs once before and once after the await, so the log shows how far the routine came. The frame
// number in the first line is 0 when the body runs inside StartRoutine, before any Step; the
// second line appears only if the await yields a value.
engine::Routine AwaitValue(std::vector<std::string>& log, engine::Task<int> task) {
    log.push_back("awaiting " + std::to_string(engine::Time::FrameCount()));
    int value = co_await task;
    log.push_back("got " + std::to_string(value));
}

}  // namespace

ENGINE_REGISTER(TaskHost, "tests.routine") {}

TEST(Task, AnAlreadyCompletedTaskResumesTheAwaitingRoutineAtOnce) {
    test::SceneContext ctx;
    auto* host = ctx.Make("Ads")->AddComponent<TaskHost>();
    std::vector<std::string> log;
    // The lambda captures nothing and takes its data as parameters: parameters are kept in the
    // coroutine frame, while captures would stay in the closure object and could be gone when the
    // routine resumes.
    auto show = [](std::vector<std::string>& log, engine::Task<AdResult> ad) -> engine::Routine {
        AdResult r = co_await ad;
        log.push_back(r.isCompleted && !r.isFailed ? "shown" : "not shown");
        // A second await on a completed task, this time without a value, must also pass straight
        // through; no frame is stepped before "done" is expected.
        co_await engine::Task<>::Completed();
        log.push_back("done");
    };
    engine::StartRoutine(host, show(log, engine::Task<AdResult>::FromResult(AdResult{true, false})));
    EXPECT_EQ(log, (std::vector<std::string>{"shown", "done"}));
}

TEST(Task, ARoutineAwaitingAPendingTaskResumesInsideTheCallThatCompletesIt) {
    test::SceneContext ctx;
    auto* host = ctx.Make("Loader")->AddComponent<TaskHost>();
    std::vector<std::string> log;
    engine::TaskCompletionSource<int> source;
    engine::RoutineHandle h = engine::StartRoutine(host, AwaitValue(log, source.GetTask()));
    // Three frames pass with the task pending, and the log must stay at one line: waiting neither
    // resumes nor restarts the routine.
    ctx.Step(3);
    EXPECT_EQ(log, (std::vector<std::string>{"awaiting 0"}));
    source.SetResult(42);
    EXPECT_EQ(log, (std::vector<std::string>{"awaiting 0", "got 42"}));
    EXPECT_FALSE(h.IsRunning());
}

TEST(Task, ARoutineWhoseObjectWasDeactivatedIsNotResumedByTheTask) {
    test::SceneContext ctx;
    auto* host = ctx.Make("Loader")->AddComponent<TaskHost>();
    std::vector<std::string> log;
    engine::TaskCompletionSource<int> source;
    engine::RoutineHandle h = engine::StartRoutine(host, AwaitValue(log, source.GetTask()));
    // Deactivating ends the routine for good. Activating again does not bring it back, so the
    // result set below finds nothing to resume and "got 1" is never logged.
    host->GetGameObject()->SetActive(false);
    host->GetGameObject()->SetActive(true);
    source.SetResult(1);
    EXPECT_EQ(log, (std::vector<std::string>{"awaiting 0"}));
    EXPECT_FALSE(h.IsRunning());
}

TEST(Task, AFailedTaskRethrowsInsideTheAwaitingRoutine) {
    test::SceneContext ctx;
    auto* host = ctx.Make("Ads")->AddComponent<TaskHost>();
    std::string caught;
    auto body = [](std::string& caught, engine::Task<int> task) -> engine::Routine {
        try {
            co_await task;
        } catch (const std::runtime_error& e) {
            caught = e.what();
        }
    };
    engine::TaskCompletionSource<int> source;
    engine::StartRoutine(host, body(caught, source.GetTask()));
    // The exception is thrown again at the co_await, inside the routine's own try block, before
    // this call returns.
    source.SetException(std::make_exception_ptr(std::runtime_error("no fill")));
    EXPECT_EQ(caught, "no fill");
}

TEST(Task, ContinuationsRunInOrderOnceAndASecondCompletionIsIgnored) {
    engine::LogCapture capture;
    engine::TaskCompletionSource<std::string> source;
    engine::Task<std::string> task = source.GetTask();
    std::vector<std::string> log;
    task.ContinueWith([&](const engine::Task<std::string>& t) { log.push_back("first " + t.Result()); });
    task.ContinueWith([&](const engine::Task<std::string>& t) { log.push_back("second " + t.Result()); });
    EXPECT_FALSE(task.IsCompleted());
    // Reading the result of a pending task throws instead of waiting for it.
    EXPECT_THROW(task.Result(), std::logic_error);
    source.SetResult("a");
    // The first result stays: "b" is dropped with a logged error, while TrySetResult reports the
    // refusal by returning false.
    source.SetResult("b");
    EXPECT_FALSE(source.TrySetResult("c"));
    // Added after completion, so it runs at once with the stored "a" and comes last in the log.
    task.ContinueWith([&](const engine::Task<std::string>& t) { log.push_back("late " + t.Result()); });
    EXPECT_EQ(log, (std::vector<std::string>{"first a", "second a", "late a"}));
    EXPECT_EQ(task.Result(), "a");
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "completed a second time"));
}

TEST(Task, AnEmptyTaskHasNoResultAndAwaitingItEndsTheRoutineWithAnError) {
    test::SceneContext ctx;
    engine::LogCapture capture;
    auto* host = ctx.Make("Host")->AddComponent<TaskHost>();
    std::vector<std::string> log;
    engine::Task<int> empty;
    EXPECT_FALSE(empty.IsValid());
    EXPECT_THROW(empty.Result(), std::logic_error);
    // The routine starts and logs its first line, then the await of the empty task fails. The
    // error goes to the log rather than out of StartRoutine, and no "got" line follows.
    engine::StartRoutine(host, AwaitValue(log, empty));
    EXPECT_EQ(log, (std::vector<std::string>{"awaiting 0"}));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "empty task"));
}

TEST(Task, APendingTaskDroppedByEveryoneLeaksNothing) {
    test::SceneContext ctx;
    auto* host = ctx.Make("Host")->AddComponent<TaskHost>();
    std::vector<std::string> log;
    {
        // The source lives only in this block. When it ends, the task can no longer complete, so
        // neither the continuation nor the routine may run in the frames stepped afterwards.
        engine::TaskCompletionSource<int> source;
        source.GetTask().ContinueWith([&](const engine::Task<int>&) { log.push_back("never"); });
        engine::StartRoutine(host, AwaitValue(log, source.GetTask()));
    }
    ctx.Step(2);
    EXPECT_EQ(log, (std::vector<std::string>{"awaiting 0"}));
}
