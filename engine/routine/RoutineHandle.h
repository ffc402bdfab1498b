#pragma once

#include <coroutine>
#include <cstdint>

namespace engine {

/// A handle to a started routine: a small value that may be kept after the routine ended (it then reads as
/// not running and stopping it does nothing). A routine may await a handle: it resumes in the routine phase
/// once the other routine has ended, whether it finished or was stopped.
class RoutineHandle {
public:
    /// A handle to no routine.
    RoutineHandle() = default;

    /// True while the routine exists (it has neither finished nor been stopped).
    bool IsRunning() const;
    /// True while the routine exists.
    explicit operator bool() const { return IsRunning(); }

    /// Two handles are equal when they name the same routine.
    friend bool operator==(const RoutineHandle& a, const RoutineHandle& b) = default;

    /// Awaiting: an ended routine resumes the awaiting one at once.
    bool await_ready() const { return !IsRunning(); }
    /// Awaiting: suspends the awaiting routine until this one ends.
    template <class Promise>
    void await_suspend(std::coroutine_handle<Promise> awaiting) const {
        SuspendOn(awaiting.promise().slot, *this);
    }
    /// Awaiting: nothing to hand back.
    void await_resume() const {}

private:
    friend class RoutineScheduler;
    RoutineHandle(std::uint32_t slot, std::uint32_t generation) : slot(slot), generation(generation) {}
    static void SuspendOn(std::uint32_t awaitingSlot, const RoutineHandle& other);

    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
};

}  // namespace engine
