#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <limits>
#include <utility>

#include "engine/routine/RoutineHandle.h"
#include "engine/routine/Wait.h"

namespace engine {

class Component;

/// The return type of a routine: a coroutine that runs over several frames on behalf of a component.
///
///     engine::Routine Blink() {
///         co_await engine::WaitForSeconds(0.5f);
///         ...
///     }
///     engine::StartRoutine(this, Blink());
///
/// A routine does nothing until started; one that is never started is simply destroyed. Awaiting another
/// Routine starts it on the same component and resumes once it has ended. An exception that escapes a
/// routine is logged and ends it.
class Routine {
public:
    /// The coroutine machinery (used by the compiler and the scheduler).
    struct promise_type {
        /// The scheduler's slot of this routine once started.
        std::uint32_t slot = std::numeric_limits<std::uint32_t>::max();
        /// What escaped the routine's body, if anything.
        std::exception_ptr failure;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { failure = std::current_exception(); }
    };

    Routine(Routine&& other) noexcept : frame(std::exchange(other.frame, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    /// Awaiting a routine: starts it on the awaiting routine's component, resumes when it ends (at once when it
    /// ends within its first segment).
    class Nested {
    public:
        explicit Nested(Routine routine) : frame(routine.Release()) {}
        Nested(const Nested&) = delete;
        Nested& operator=(const Nested&) = delete;
        ~Nested() {
            if (frame)
                frame.destroy();
        }
        bool await_ready() const { return false; }
        template <class Promise>
        bool await_suspend(std::coroutine_handle<Promise> awaiting) {
            return StartNested(awaiting.promise().slot, Routine(std::exchange(frame, {})));
        }
        void await_resume() const {}

    private:
        std::coroutine_handle<promise_type> frame;
    };
    /// Makes `co_await SomeRoutine()` start and wait for it.
    Nested operator co_await() && { return Nested(std::move(*this)); }

    /// Hands the coroutine frame over (to the scheduler); the Routine is empty afterwards.
    std::coroutine_handle<promise_type> Release() { return std::exchange(frame, {}); }
    /// True while it holds a coroutine that has not been started.
    explicit operator bool() const { return static_cast<bool>(frame); }

private:
    explicit Routine(std::coroutine_handle<promise_type> frame) : frame(frame) {}
    // Starts `routine` on the component of the routine in `awaitingSlot`; true when the awaiting routine must
    // wait for it.
    static bool StartNested(std::uint32_t awaitingSlot, Routine routine);

    std::coroutine_handle<promise_type> frame;
};

/// Starts `routine` on `owner`: its first segment runs now, up to its first wait. Fails (error logged, dead
/// handle returned) when the owner is missing or its object is not active in the hierarchy.
///
/// The routine stops for good, and its frame is destroyed, when the owner is destroyed or its object leaves
/// the active hierarchy (itself or through an ancestor), even if the object is activated again before the
/// routine would have resumed. Disabling only the component does not stop it.
RoutineHandle StartRoutine(Component* owner, Routine routine);
/// Stops a routine: it never resumes. A routine that stops itself runs on to its next wait, then ends.
void StopRoutine(const RoutineHandle& handle);
/// Stops every routine started on `owner`.
void StopAllRoutines(Component* owner);

}  // namespace engine
