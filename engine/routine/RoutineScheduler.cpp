/*
 * Runs coroutines in slots, resuming them from three points of the frame. Start() takes a slot and
 * runs the first segment at once; a co_await then records in that slot what the routine waits for.
 * Run() goes through the slots in start order, ends routines whose owner is gone or was
 * deactivated, and resumes those whose wait is over. Finish() ends a routine and raises the slot's
 * generation, which makes old handles stale. Ended slots stay in the list until Recycle() frees
 * them at the start of a pass or in Reset().
 */
#include "engine/routine/RoutineScheduler.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneRuntime.h"
#include "engine/scene/Systems.h"

namespace engine {
namespace {

// Frame-exact waits on the fixed test clock would otherwise hinge on the last bit of a sum of deltas.
constexpr double kTimeEpsilon = 1e-6;

// -1 before the first frame has begun (creation hooks of the first scene), then the frame counter.
int FrameStamp() {
    const SceneRuntime::Clock& c = SceneRuntime::Get().clock;
    return c.firstFrame ? -1 : c.frameCount;
}

// Called from static initialisation and from Get(), whichever comes first. The flag is set before
// registering, so the passes are registered once.
void Install() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    using Pass = RoutineScheduler::Pass;
    Systems::Register(SystemPhase::AfterPhysicsStep, 100, [] { RoutineScheduler::Get().Run(Pass::FixedStep); });
    Systems::Register(SystemPhase::Routines, 100, [] { RoutineScheduler::Get().Run(Pass::Routines); });
    Systems::Register(SystemPhase::EndOfFrame, 100, [] { RoutineScheduler::Get().Run(Pass::EndOfFrame); });
    Systems::RegisterReset([] { RoutineScheduler::Get().Reset(); });
}

// Registers the passes during static initialisation, without waiting for a first call to Get().
[[maybe_unused]] const bool kInstalled = (Install(), true);

std::string Describe(const Component* owner) {
    return owner != nullptr ? owner->Type().Name() + " on " + owner->Name() : std::string("a destroyed component");
}

}  // namespace

RoutineScheduler& RoutineScheduler::Get() {
    static RoutineScheduler* scheduler = new RoutineScheduler();  // outlives static handles used at exit
    Install();
    return *scheduler;
}

// --- starting and stopping --------------------------------------------------------------------------------------

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
    // The checks come before a slot is taken, so a refused start changes nothing here. The
    // unstarted frame is destroyed with the parameter.
    if (!routine) {
        Log::Error("cannot start an empty routine (already started or moved from)", owner);
        return {};
    }
    if (owner == nullptr || owner->IsDestroying()) {
        Log::Error("cannot start a routine on a missing or destroyed component");
        return {};
    }
    GameObject* go = owner->GetGameObject();
    if (go == nullptr || !go->ActiveInHierarchy() || go->IsDestroying()) {
        Log::Error("cannot start a routine on " + Describe(owner) + ": the object is not active", owner);
        return {};
    }
    // Reset() destroys frames while it iterates over the order list, and their local destructors
    // may call Start(). Refusing keeps that list from growing under the loop.
    if (resetting) {
        Log::Error("cannot start a routine while the runtime resets", owner);
        return {};
    }
    std::uint32_t slot;
    if (!freeSlots.empty()) {
        slot = freeSlots.back();
        freeSlots.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(records.size());
        records.emplace_back();
    }
    Record& r = records[slot];
    r.frame = routine.Release();
    // Awaiters read the slot from the promise, so it must be set before the first segment runs.
    r.frame.promise().slot = slot;
    r.owner = owner->Handle();
    r.object = go->Handle();
    // Remembered so that StillOwned() notices a deactivation even when the object is active again
    // by the next pass.
    r.deactivations = go->DeactivationCount();
    r.active = true;
    r.running = false;
    r.stopRequested = false;
    r.waiting = Waiting::Nothing;
    order.push_back(slot);
    // Made before Resume(), which may finish the routine and raise the generation. The caller then
    // gets a handle that reads as ended, not one that matches the slot's next user.
    const RoutineHandle handle(slot, r.generation);
    Resume(slot);
    return handle;
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    Record* r = Find(handle);
    if (r == nullptr)
        return;
    if (r->running) {
        r->stopRequested = true;  // its frame is on the stack; it ends at its next wait
        return;
    }
    Finish(handle.slot);
}

void RoutineScheduler::StopAll(Component* owner) {
    if (owner == nullptr)
        return;
    const ObjectHandle target = owner->Handle();
    // Stopping a routine runs its local destructors, which may start others and append to the
    // list. The fixed count leaves those alone, and indexing still works if the list reallocates.
    const std::size_t count = order.size();
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t slot = order[i];
        Record& r = records[slot];
        if (r.active && r.owner == target)
            Stop(RoutineHandle(slot, r.generation));
    }
}

bool RoutineScheduler::IsRunning(const RoutineHandle& handle) const {
    return Find(handle) != nullptr;
}

// Null for a slot that is free or whose owner is destroyed; Start() refuses a null owner with an
// error.
Component* RoutineScheduler::OwnerOf(std::uint32_t slot) const {
    if (slot >= records.size() || !records[slot].active)
        return nullptr;
    return static_cast<Component*>(Object::Resolve(records[slot].owner));
}

RoutineScheduler::Record* RoutineScheduler::Find(const RoutineHandle& handle) {
    if (handle.slot >= records.size())
        return nullptr;
    Record& r = records[handle.slot];
    // Slots are reused, so the generation must match too: after slot 3 ends at generation 4 it
    // holds 5, and a handle (3, 4) finds nothing.
    return r.active && r.generation == handle.generation ? &r : nullptr;
}

const RoutineScheduler::Record* RoutineScheduler::Find(const RoutineHandle& handle) const {
    if (handle.slot >= records.size())
        return nullptr;
    const Record& r = records[handle.slot];
    return r.active && r.generation == handle.generation ? &r : nullptr;
}

bool RoutineScheduler::StillOwned(const Record& r) const {
    auto* owner = static_cast<Component*>(Object::Resolve(r.owner));
    auto* go = static_cast<GameObject*>(Object::Resolve(r.object));
    // The count catches what the active flag misses: an object switched off and on between two
    // passes is active again, but its count went from 2 to 3, so its routine ends.
    return owner != nullptr && go != nullptr && !owner->IsDestroying() && !go->IsDestroying() &&
           go->ActiveInHierarchy() && go->DeactivationCount() == r.deactivations;
}

// --- suspension ---------------------------------------------------------------------------------------------------

void RoutineScheduler::Suspend(std::uint32_t slot, Wait&& wait) {
    if (slot >= records.size())
        return;
    Record& r = records[slot];
    const SceneRuntime::Clock& clock = SceneRuntime::Get().clock;
    // Most waits compare this stamp with the current frame, so that they cannot end in the frame
    // in which they began.
    r.suspendedFrame = FrameStamp();
    r.predicate = nullptr;
    switch (wait.kind) {
        case Wait::Kind::NextFrame:
            r.waiting = Waiting::NextFrame;
            break;
        case Wait::Kind::Seconds:
            r.waiting = Waiting::Seconds;
            // A negative wait counts as 0: at time 10, waiting 1.5 gives 11.5 and waiting -2 gives
            // 10.
            r.until = clock.time + (wait.seconds > 0 ? wait.seconds : 0);
            break;
        case Wait::Kind::SecondsRealtime:
            r.waiting = Waiting::SecondsRealtime;
            r.until = clock.unscaledTime + (wait.seconds > 0 ? wait.seconds : 0);
            break;
        case Wait::Kind::Until:
            r.waiting = Waiting::Until;
            r.predicate = std::move(wait.predicate);
            break;
        case Wait::Kind::While:
            r.waiting = Waiting::While;
            r.predicate = std::move(wait.predicate);
            break;
        case Wait::Kind::FixedUpdate:
            r.waiting = Waiting::FixedUpdate;
            // Run() raises the counter before it checks. A wait begun between passes with mark 7
            // is ready at the next pass, where the counter is 8; one begun during that pass has
            // mark 8 and waits for 9. End-of-frame waits work the same way.
            r.mark = fixedSteps;
            break;
        case Wait::Kind::EndOfFrame:
            r.waiting = Waiting::EndOfFrame;
            r.mark = endsOfFrame;
            break;
    }
}

void RoutineScheduler::SuspendOn(std::uint32_t slot, const RoutineHandle& other) {
    if (slot >= records.size())
        return;
    Record& r = records[slot];
    r.waiting = Waiting::Routine;
    r.other = other;
    r.predicate = nullptr;
    r.suspendedFrame = FrameStamp();
}

// The returned handle is what the task passes to ResumeFromTask(). No pass resumes this wait,
// though a pass still ends the routine when its owner goes.
RoutineHandle RoutineScheduler::SuspendOnTask(std::uint32_t slot) {
    if (slot >= records.size())
        return {};
    Record& r = records[slot];
    r.waiting = Waiting::Task;
    r.predicate = nullptr;
    r.suspendedFrame = FrameStamp();
    return RoutineHandle(slot, r.generation);
}

void RoutineScheduler::ResumeFromTask(const RoutineHandle& handle) {
    Record* r = Find(handle);
    // Ignores a completion that comes after the routine was stopped or has moved on to another
    // wait, so a repeated call does not resume it out of turn.
    if (r == nullptr || r->running || r->waiting != Waiting::Task)
        return;
    // A task may complete between passes, before Run() has noticed that the owner is gone, so
    // ownership is checked here as well.
    if (!StillOwned(*r)) {
        Finish(handle.slot);
        return;
    }
    Resume(handle.slot);
}

// --- resumption ---------------------------------------------------------------------------------------------------

bool RoutineScheduler::Ready(Record& r, Pass pass, int frame, double time, double unscaledTime, double timeScale) {
    switch (r.waiting) {
        case Waiting::NextFrame:
            return pass == Pass::Routines && frame > r.suspendedFrame;
        case Waiting::Seconds:
            // Scaled time stands still at scale 0, so no scaled wait ends there, not even one of 0 seconds.
            return pass == Pass::Routines && frame > r.suspendedFrame && timeScale > 0 &&
                   time + kTimeEpsilon >= r.until;
        case Waiting::SecondsRealtime:
            // The tolerance absorbs rounding in the summed clock: for a wait until 2.5, a reading
            // of 2.4999999 is already enough.
            return pass == Pass::Routines && frame > r.suspendedFrame && unscaledTime + kTimeEpsilon >= r.until;
        case Waiting::Until:
            return pass == Pass::Routines && frame > r.suspendedFrame && (!r.predicate || r.predicate());
        case Waiting::While:
            return pass == Pass::Routines && frame > r.suspendedFrame && r.predicate && !r.predicate();
        case Waiting::FixedUpdate:
            return pass == Pass::FixedStep && fixedSteps > r.mark;
        case Waiting::EndOfFrame:
            return pass == Pass::EndOfFrame && endsOfFrame > r.mark;
        case Waiting::Routine:
            // Has no frame test, so a routine may continue in the same frame in which it began to
            // wait.
            return pass == Pass::Routines && !IsRunning(r.other);
        case Waiting::Nothing:
        case Waiting::Task:
            return false;  // a task resumes its routine itself, on completion
    }
    return false;
}

void RoutineScheduler::Run(Pass pass) {
    // Slots are freed before the pass, not as routines end, so list positions stay put while the
    // loops below index them.
    Recycle();
    if (pass == Pass::FixedStep)
        ++fixedSteps;
    else if (pass == Pass::EndOfFrame)
        ++endsOfFrame;
    const SceneRuntime::Clock& clock = SceneRuntime::Get().clock;
    const int frame = FrameStamp();
    // Lets Finish() note that a routine ended during this pass, which triggers the extra sweeps
    // below.
    inRoutinesPass = pass == Pass::Routines;
    endedThisPass = false;
    // Routines started during the pass wait for the next one.
    const std::size_t count = order.size();
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t slot = order[i];
        Record& r = records[slot];
        if (!r.active || r.running)
            continue;
        // Comes before the wait condition, because a predicate may use the owner and must not run
        // once that is gone.
        if (!StillOwned(r)) {
            Finish(slot);
            continue;
        }
        bool ready = false;
        try {
            ready = Ready(r, pass, frame, clock.time, clock.unscaledTime, clock.timeScale);
        } catch (const std::exception& e) {
            Log::Error(std::string("a routine's wait condition failed, so the routine was stopped: ") + e.what());
            Finish(slot);
            continue;
        } catch (...) {
            Log::Error("a routine's wait condition failed with an unknown exception, so the routine was stopped");
            Finish(slot);
            continue;
        }
        if (ready)
            Resume(slot);
    }
    // A routine that waits on one that ended during this pass resumes in this pass too, whichever of the two
    // came first in the list; chains of such waits unwind within the same pass.
    while (pass == Pass::Routines && endedThisPass) {
        // Cleared before the sweep so that an ending within it causes another. If A waits on B and
        // B on C, in that list order, and C ended above, the first sweep resumes B; if B ends, the
        // second resumes A. A sweep in which nothing ends is the last.
        endedThisPass = false;
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint32_t slot = order[i];
            Record& r = records[slot];
            // A routine that lost its owner is passed over here and finished by a later pass.
            if (r.active && !r.running && r.waiting == Waiting::Routine && !IsRunning(r.other) && StillOwned(r))
                Resume(slot);
        }
    }
    inRoutinesPass = false;
}

void RoutineScheduler::Resume(std::uint32_t slot) {
    Record& r = records[slot];
    // While this is set, Stop() just leaves a request, since a frame must not be destroyed while
    // its body executes.
    r.running = true;
    // Cleared before resuming, because the body records its next wait during the call.
    r.waiting = Waiting::Nothing;
    r.predicate = nullptr;
    const std::coroutine_handle<Routine::promise_type> frame = r.frame;
    frame.resume();  // the body catches everything; what escapes lands in the promise
    r.running = false;
    // The final suspend keeps a finished frame alive, so done() and the stored exception can still
    // be read. A requested stop ends the routine here although its body has only suspended.
    if (frame.done() || r.stopRequested)
        Finish(slot);
}

void RoutineScheduler::Finish(std::uint32_t slot) {
    Record& r = records[slot];
    // A second call for the same slot returns here, so the frame is destroyed once.
    if (!r.active)
        return;
    const std::coroutine_handle<Routine::promise_type> frame = r.frame;
    if (frame.done() && frame.promise().failure) {
        auto* owner = static_cast<Component*>(Object::Resolve(r.owner));
        try {
            // Rethrowing is the way to get at the stored exception's message. It is caught right
            // here, so a failing routine does not disturb the pass.
            std::rethrow_exception(frame.promise().failure);
        } catch (const std::exception& e) {
            Log::Error("a routine of " + Describe(owner) + " failed: " + e.what(), owner);
        } catch (...) {
            Log::Error("a routine of " + Describe(owner) + " failed with an unknown exception", owner);
        }
    }
    r.active = false;
    r.running = false;
    r.stopRequested = false;
    r.waiting = Waiting::Nothing;
    r.predicate = nullptr;
    r.frame = {};
    // Raised before the frame is destroyed, so destructors that ask about this routine already see
    // it as ended, and a Stop() from them finds nothing.
    ++r.generation;
    ended.push_back(slot);
    if (inRoutinesPass)
        endedThisPass = true;
    // The frame goes last: destroying it runs the routine's local destructors, which may start or stop routines.
    frame.destroy();
}

void RoutineScheduler::Recycle() {
    if (ended.empty())
        return;
    // Entries leave the list before their slots can be reused. Otherwise an old entry would look
    // active again with the new routine, and a pass would visit that slot twice.
    std::erase_if(order, [this](std::uint32_t slot) { return !records[slot].active; });
    freeSlots.insert(freeSlots.end(), ended.begin(), ended.end());
    ended.clear();
}

void RoutineScheduler::Reset() {
    resetting = true;
    for (std::uint32_t slot : order) {
        // A running routine is left alone because its frame is on the stack; destroying it there
        // would be undefined behaviour.
        if (records[slot].active && !records[slot].running)
            Finish(slot);
    }
    Recycle();
    resetting = false;
}

// Counts suspended routines as well as one that is executing; ended slots awaiting reuse do not
// count.
std::size_t RoutineScheduler::RunningCount() const {
    std::size_t n = 0;
    for (const Record& r : records)
        n += r.active ? 1 : 0;
    return n;
}

}  // namespace engine
