/*
 * Holds the owning side of a coroutine frame and forwards the public routine calls to the one
 * RoutineScheduler. A Routine destroys its frame unless Release() has handed it over, which
 * happens when it is started or awaited.
 */
#include "engine/routine/Routine.h"

#include "engine/routine/RoutineScheduler.h"

namespace engine {

// The held frame is destroyed before the other is taken over. The self-assignment test keeps a
// routine from destroying the frame it is about to keep.
Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (frame)
            frame.destroy();
        frame = std::exchange(other.frame, {});
    }
    return *this;
}

Routine::~Routine() {
    if (frame)
        frame.destroy();  // never started: nothing ran, nothing to stop
}

bool Routine::StartNested(std::uint32_t awaitingSlot, Routine routine) {
    RoutineScheduler& scheduler = RoutineScheduler::Get();
    const RoutineHandle child = scheduler.Start(scheduler.OwnerOf(awaitingSlot), std::move(routine));
    // False lets the awaiting routine continue without suspending. This happens when the child
    // ended within its first segment, and also when Start() refused it.
    if (!child.IsRunning())
        return false;
    scheduler.SuspendOn(awaitingSlot, child);
    return true;
}

RoutineHandle StartRoutine(Component* owner, Routine routine) {
    return RoutineScheduler::Get().Start(owner, std::move(routine));
}

void StopRoutine(const RoutineHandle& handle) {
    RoutineScheduler::Get().Stop(handle);
}

void StopAllRoutines(Component* owner) {
    RoutineScheduler::Get().StopAll(owner);
}

bool RoutineHandle::IsRunning() const {
    return RoutineScheduler::Get().IsRunning(*this);
}

void RoutineHandle::SuspendOn(std::uint32_t awaitingSlot, const RoutineHandle& other) {
    RoutineScheduler::Get().SuspendOn(awaitingSlot, other);
}

void Wait::Suspend(std::uint32_t slot, Wait&& wait) {
    RoutineScheduler::Get().Suspend(slot, std::move(wait));
}

}  // namespace engine
