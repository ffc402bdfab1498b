#pragma once

#include <exception>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/routine/Task.h"

namespace engine {

/// The producer's side of a Task: completes it once, with a value or an error. Completing runs the task's
/// continuations (and resumes the routines awaiting it) before the call returns. Completing a second time is a
/// caller mistake: it is logged and ignored.
template <class T = void>
class TaskCompletionSource {
public:
    /// A source with a fresh, pending task.
    TaskCompletionSource() : state(std::make_shared<detail::TaskState<T>>()) {}

    /// The task this source completes.
    Task<T> GetTask() const { return Task<T>(state); }

    /// Completes the task with `value`; false (nothing changes) when it was completed already.
    template <class U = T>
    requires(!std::is_void_v<U>) bool TrySetResult(U value) {
        if (state->done)
            return false;
        state->value.emplace(std::move(value));
        state->Finish();
        return true;
    }
    /// Completes the task without a value; false when it was completed already.
    template <class U = T>
    requires std::is_void_v<U>
    bool TrySetResult() {
        if (state->done)
            return false;
        state->Finish();
        return true;
    }
    /// Fails the task with `error`; false when it was completed already.
    bool TrySetException(std::exception_ptr error) {
        if (state->done)
            return false;
        state->error = std::move(error);
        state->Finish();
        return true;
    }
    /// Completes the task with `value`; a second completion is logged and ignored.
    template <class U = T>
    requires(!std::is_void_v<U>) void SetResult(U value) {
        if (!TrySetResult(std::move(value)))
            ReportSecondCompletion();
    }
    /// Completes the task without a value; a second completion is logged and ignored.
    template <class U = T>
    requires std::is_void_v<U>
    void SetResult() {
        if (!TrySetResult())
            ReportSecondCompletion();
    }
    /// Fails the task; a second completion is logged and ignored.
    void SetException(std::exception_ptr error) {
        if (!TrySetException(std::move(error)))
            ReportSecondCompletion();
    }

private:
    static void ReportSecondCompletion() { detail::ReportTaskCompletedTwice(); }

    std::shared_ptr<detail::TaskState<T>> state;
};

}  // namespace engine
