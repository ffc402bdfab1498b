#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "engine/reactive/Disposable.h"
#include "engine/reactive/Observer.h"

namespace engine {

/// The reactive layer's timers on the frame clock (used through Observables). They fire in the routine
/// phase of the frame, after the frame hooks, never inside the call that made them and never before the next
/// frame. Scaled timers read game time and so stand still at time scale 0; unscaled ones read the host clock.
/// Timers survive scene loads; only disposing their handle (or a runtime reset) ends them early.
///
/// Timers live in reused slots, so firing and re-arming allocate nothing.
class FrameTimers {
public:
    /// The process-wide timer table.
    static FrameTimers& Get();

    /// Arms a timer that gives 0, 1, 2, ... to `observer`: first `dueSeconds` after now, then every `period`
    /// seconds (a negative period makes a one-shot timer, which completes after its value).
    Disposable Add(bool unscaled, double dueSeconds, double period, Observer<std::int64_t> observer);
    /// Runs the timers that are due (the routine phase of the frame).
    void Run();
    /// Drops every timer without notifying anyone.
    void Reset();
    /// Number of armed timers.
    std::size_t ActiveCount() const;

private:
    struct Timer {
        std::uint32_t generation = 1;
        bool active = false;
        bool unscaled = false;
        int armedFrame = 0;
        double start = 0;
        double due = 0;
        double period = -1;
        std::int64_t fired = 0;
        Observer<std::int64_t> observer;
    };
    class Handle;

    void Cancel(std::uint32_t slot, std::uint32_t generation);
    void Free(std::uint32_t slot);

    std::deque<Timer> timers;  // stable addresses while a timer callback arms another
    std::vector<std::uint32_t> freeSlots;
};

}  // namespace engine
