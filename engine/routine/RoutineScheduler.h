#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "engine/routine/Wait.h"

namespace engine {

class Component;

/// Runs the routines of every component (internal; game code uses StartRoutine and the waits). Routines live in
/// reused slots; a resumption pass walks them in start order and allocates nothing.
///
/// Each routine remembers its component, its object and the object's deactivation count at the start; before
/// any resumption it is checked against them, so a routine whose owner was destroyed or deactivated (even if
/// active again by now) ends instead of resuming.
class RoutineScheduler {
public:
    /// The passes of a frame in which routines resume.
    enum class Pass { Routines, FixedStep, EndOfFrame };

    /// The process-wide scheduler.
    static RoutineScheduler& Get();

    /// See StartRoutine.
    RoutineHandle Start(Component* owner, Routine routine);
    /// See StopRoutine.
    void Stop(const RoutineHandle& handle);
    /// See StopAllRoutines.
    void StopAll(Component* owner);
    /// True while the routine exists.
    bool IsRunning(const RoutineHandle& handle) const;
    /// The component that runs the routine in `slot`, or null.
    Component* OwnerOf(std::uint32_t slot) const;

    /// Parks the routine in `slot` on `wait`.
    void Suspend(std::uint32_t slot, Wait&& wait);
    /// Parks the routine in `slot` until `other` has ended.
    void SuspendOn(std::uint32_t slot, const RoutineHandle& other);
    /// Parks the routine in `slot` on a task; returns the handle its continuation resumes.
    RoutineHandle SuspendOnTask(std::uint32_t slot);
    /// Resumes a routine parked on a task that has just completed (on the completing call's stack).
    void ResumeFromTask(const RoutineHandle& handle);

    /// Resumes the routines whose wait ends in `pass`.
    void Run(Pass pass);
    /// Destroys every routine (runtime reset).
    void Reset();
    /// Number of routines alive.
    std::size_t RunningCount() const;

private:
    enum class Waiting {
        Nothing,
        NextFrame,
        Seconds,
        SecondsRealtime,
        Until,
        While,
        FixedUpdate,
        EndOfFrame,
        Routine,
        Task
    };
    struct Record {
        std::coroutine_handle<Routine::promise_type> frame;
        ObjectHandle owner;
        ObjectHandle object;
        std::uint32_t deactivations = 0;
        std::uint32_t generation = 1;
        bool active = false;
        bool running = false;
        bool stopRequested = false;
        Waiting waiting = Waiting::Nothing;
        int suspendedFrame = 0;
        double until = 0;
        std::uint64_t mark = 0;
        std::function<bool()> predicate;
        RoutineHandle other;
    };

    Record* Find(const RoutineHandle& handle);
    const Record* Find(const RoutineHandle& handle) const;
    bool StillOwned(const Record& r) const;
    bool Ready(Record& r, Pass pass, int frame, double time, double unscaledTime, double timeScale);
    void Resume(std::uint32_t slot);
    void Finish(std::uint32_t slot);
    void Recycle();

    std::deque<Record> records;        // stable addresses: a routine may start others while its record is in use
    std::vector<std::uint32_t> order;  // slots in start order
    std::vector<std::uint32_t> freeSlots;
    std::vector<std::uint32_t> ended;  // slots to recycle at the next pass
    std::uint64_t fixedSteps = 0;
    std::uint64_t endsOfFrame = 0;
    bool resetting = false;
    bool inRoutinesPass = false;
    bool endedThisPass = false;
};

}  // namespace engine
