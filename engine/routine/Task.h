#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/routine/RoutineHandle.h"

namespace engine {

template <class T>
class TaskCompletionSource;

namespace detail {

// The shared state of a task: done once, with a value or an error, and the continuations to run then.
struct TaskStateBase {
    bool done = false;
    std::exception_ptr error;
    std::vector<std::function<void()>> continuations;

    // Marks the task done and runs the continuations in the order they were added, on this stack.
    void Finish();
};

template <class T>
struct TaskState : TaskStateBase {
    std::optional<T> value;
};

template <>
struct TaskState<void> : TaskStateBase {};

// Parks the routine in `slot` on `state` and resumes it when the task completes.
void AwaitTask(std::uint32_t slot, TaskStateBase& state);
// Logs that a completion source was completed twice.
void ReportTaskCompletedTwice();

}  // namespace detail

/// The eventual result of an operation (an ad shown, a download finished): already completed, or completed
/// later through its TaskCompletionSource. A routine may `co_await` it: an already completed task resumes it
/// at once; otherwise the routine resumes synchronously, inside the call that completes the task (still
/// subject to the routine's owner being alive and active). Awaiting gives the value, or rethrows the error
/// inside the routine. Continuations always run on the main thread, in the order they were added.
template <class T = void>
class Task {
public:
    /// A task that never completes (awaiting it throws std::logic_error inside the routine).
    Task() = default;

    /// An already completed task holding `value`.
    template <class U = T>
    requires(!std::is_void_v<U>) static Task FromResult(U value) {
        auto state = std::make_shared<detail::TaskState<T>>();
        state->value.emplace(std::move(value));
        state->done = true;
        return Task(std::move(state));
    }
    /// An already completed task without a value.
    template <class U = T>
    requires std::is_void_v<U>
    static Task Completed() {
        auto state = std::make_shared<detail::TaskState<T>>();
        state->done = true;
        return Task(std::move(state));
    }
    /// An already failed task.
    static Task FromException(std::exception_ptr error) {
        auto state = std::make_shared<detail::TaskState<T>>();
        state->error = std::move(error);
        state->done = true;
        return Task(std::move(state));
    }

    /// True once completed (with a value or an error).
    bool IsCompleted() const { return state != nullptr && state->done; }
    /// True once completed with an error.
    bool IsFaulted() const { return IsCompleted() && state->error != nullptr; }
    /// True for a task made by a factory or a completion source.
    bool IsValid() const { return state != nullptr; }

    /// The value; rethrows the task's error, or throws std::logic_error when it has not completed.
    decltype(auto) Result() const {
        Check();
        if constexpr (!std::is_void_v<T>)
            return static_cast<const T&>(*state->value);
    }

    /// Calls `continuation` with this task once it completes (at once when it already has).
    void ContinueWith(std::function<void(const Task&)> continuation) const {
        if (state == nullptr || !continuation)
            return;
        if (state->done) {
            continuation(*this);
            return;
        }
        std::weak_ptr<detail::TaskState<T>> weak = state;  // no cycle for a task that never completes
        state->continuations.push_back([weak, continuation = std::move(continuation)] {
            if (auto s = weak.lock())
                continuation(Task(std::move(s)));
        });
    }

    /// Awaiting: a completed (or empty) task does not suspend.
    bool await_ready() const { return state == nullptr || state->done; }
    /// Awaiting: parks the routine until the task completes.
    template <class Promise>
    void await_suspend(std::coroutine_handle<Promise> awaiting) const {
        detail::AwaitTask(awaiting.promise().slot, *state);
    }
    /// Awaiting: the value, or the task's error rethrown.
    auto await_resume() const {
        Check();
        if constexpr (!std::is_void_v<T>)
            return T(*state->value);
    }

private:
    friend class TaskCompletionSource<T>;
    explicit Task(std::shared_ptr<detail::TaskState<T>> state) : state(std::move(state)) {}

    void Check() const {
        if (state == nullptr)
            throw std::logic_error("an empty task has no result");
        if (!state->done)
            throw std::logic_error("the task has not completed yet");
        if (state->error)
            std::rethrow_exception(state->error);
    }

    std::shared_ptr<detail::TaskState<T>> state;
};

}  // namespace engine
