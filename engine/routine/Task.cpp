/*
 * Parks a routine on an unfinished task by queuing a continuation, then runs the queued
 * continuations on the completing call's stack.
 */
#include "engine/routine/Task.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/routine/RoutineScheduler.h"

namespace engine::detail {

void TaskStateBase::Finish() {
    done = true;
    // The list is moved to a local so the loop never touches the member again. A ContinueWith made
    // from inside a continuation sees done already set and runs at once.
    std::vector<std::function<void()>> run = std::move(continuations);
    continuations.clear();
    for (const auto& continuation : run) {
        try {
            continuation();
        } catch (const std::exception& e) {
            Log::Error(std::string("a task continuation failed: ") + e.what());
        } catch (...) {
            Log::Error("a task continuation failed with an unknown exception");
        }
    }
}

void AwaitTask(std::uint32_t slot, TaskStateBase& state) {
    const RoutineHandle routine = RoutineScheduler::Get().SuspendOnTask(slot);
    state.continuations.push_back([routine] { RoutineScheduler::Get().ResumeFromTask(routine); });
}

void ReportTaskCompletedTwice() {
    Log::Error("a task was completed a second time; the second result was ignored");
}

}  // namespace engine::detail
