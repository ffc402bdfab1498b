/*
 * Keeps a table of reusable timer slots that the routine phase polls. Add() fills a slot and
 * returns a handle holding the slot number and its generation, Run() fires what is due, and Free()
 * raises the generation, which turns older handles into no-ops. Handlers may add, cancel or reset
 * timers, because Run() takes the observer out of its slot before calling it.
 */
#include "engine/reactive/FrameTimers.h"

#include <exception>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/scene/SceneRuntime.h"
#include "engine/scene/Systems.h"

namespace engine {
namespace {

// Frame-exact comparisons on the fixed test clock would otherwise hinge on the last bit of a sum of deltas.
constexpr double kTimeEpsilon = 1e-6;

// -1 before the first frame has begun (creation hooks of the first scene), then the frame counter.
int FrameStamp() {
    const SceneRuntime::Clock& c = SceneRuntime::Get().clock;
    return c.firstFrame ? -1 : c.frameCount;
}

// Called by the static initializer below and by Get(), whichever comes first; the flag keeps the
// hooks from being registered twice.
void Install() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    Systems::Register(SystemPhase::Routines, 200, [] { FrameTimers::Get().Run(); });
    Systems::RegisterReset([] { FrameTimers::Get().Reset(); });
}

[[maybe_unused]] const bool kInstalled = (Install(), true);

}  // namespace

class FrameTimers::Handle final : public Disposable::Body {
public:
    Handle(std::uint32_t slot, std::uint32_t generation) : slot(slot), generation(generation) {}

protected:
    void OnDispose() override { FrameTimers::Get().Cancel(slot, generation); }

private:
    std::uint32_t slot;
    std::uint32_t generation;
};

FrameTimers& FrameTimers::Get() {
    static FrameTimers* timers = new FrameTimers();  // outlives static handles disposed at exit
    Install();
    return *timers;
}

Disposable FrameTimers::Add(bool unscaled, double dueSeconds, double period, Observer<std::int64_t> observer) {
    std::uint32_t slot;
    if (!freeSlots.empty()) {
        slot = freeSlots.back();
        freeSlots.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(timers.size());
        timers.emplace_back();
    }
    const SceneRuntime::Clock& clock = SceneRuntime::Get().clock;
    Timer& t = timers[slot];
    t.active = true;
    t.unscaled = unscaled;
    t.armedFrame = FrameStamp();
    t.start = unscaled ? clock.unscaledTime : clock.time;
    t.due = dueSeconds > 0 ? dueSeconds : 0;
    t.period = period;
    t.fired = 0;
    t.observer = std::move(observer);
    return Disposable(std::make_shared<Handle>(slot, t.generation));
}

void FrameTimers::Run() {
    const SceneRuntime::Clock& clock = SceneRuntime::Get().clock;
    const int frame = FrameStamp();
    // Timers armed by a callback during this pass are not visited until the next frame.
    const std::size_t count = timers.size();
    for (std::size_t i = 0; i < count; ++i) {
        Timer& t = timers[i];
        // The frame test also covers a freed slot below count that a handler reused earlier in
        // this pass.
        if (!t.active || frame <= t.armedFrame)
            continue;
        const double now = t.unscaled ? clock.unscaledTime : clock.time;
        if (now - t.start + kTimeEpsilon < t.due)
            continue;
        const auto slot = static_cast<std::uint32_t>(i);
        const std::uint32_t generation = t.generation;
        const bool oneShot = t.period < 0;
        const std::int64_t value = t.fired++;
        // The observer is moved out while it runs: its handler may dispose this timer or arm new ones.
        Observer<std::int64_t> observer = std::move(t.observer);
        t.observer = {};
        if (oneShot) {
            // Freed before the call, so the handler sees this timer as inactive, may be given the
            // same slot for a new one, and can dispose the old handle without effect.
            Free(slot);
        } else {
            // The next period counts from this frame, so lateness is not made up: with a period of
            // 0.25 and a frame every 0.1 s, values come at 0.3 and 0.6, not at 0.3 and 0.5.
            t.start = now;
            t.due = t.period > 0 ? t.period : 0;
            t.armedFrame = frame;
        }
        // Catching here lets the remaining timers run; a repeating timer that throws is cancelled,
        // and a one-shot whose Next() throws never completes.
        try {
            observer.Next(value);
            if (oneShot)
                observer.Completed();
        } catch (const std::exception& e) {
            Log::Error(std::string("a timer handler failed: ") + e.what());
            if (!oneShot)
                Cancel(slot, generation);
        } catch (...) {
            Log::Error("a timer handler failed with an unknown exception");
            if (!oneShot)
                Cancel(slot, generation);
        }
        if (!oneShot) {
            Timer& again = timers[slot];
            // If the handler disposed this timer, the slot may already hold another one, whose
            // observer must not be overwritten.
            if (again.active && again.generation == generation)
                again.observer = std::move(observer);
        }
    }
}

void FrameTimers::Reset() {
    for (std::size_t i = 0; i < timers.size(); ++i) {
        if (timers[i].active)
            Free(static_cast<std::uint32_t>(i));
    }
}

std::size_t FrameTimers::ActiveCount() const {
    std::size_t n = 0;
    for (const Timer& t : timers)
        n += t.active ? 1 : 0;
    return n;
}

void FrameTimers::Cancel(std::uint32_t slot, std::uint32_t generation) {
    if (slot >= timers.size())
        return;
    Timer& t = timers[slot];
    // A handle made at generation 1 finds 2 once its timer has ended, so it cannot cancel the
    // slot's next user.
    if (t.active && t.generation == generation)
        Free(slot);
}

void FrameTimers::Free(std::uint32_t slot) {
    Timer& t = timers[slot];
    t.active = false;
    ++t.generation;
    t.observer = {};
    // The slot joins the free list last, so an Add() made while the old observer is being
    // destroyed cannot take it half cleared.
    freeSlots.push_back(slot);
}

}  // namespace engine
