/*
 * Owns the tween records and moves them forward once per frame in each update phase. Update
 * releases the slots of dead tweens, then runs UpdateOne on each live top-level tween of its
 * phase, which serves the delay and hands the new position to Goto. Goto works out loop and
 * mirroring, then writes through the driver or, for a sequence, walks the items with ApplySequence
 * and Move, which call Goto again for the children. Callbacks may kill or restart the tween being
 * processed, so code that runs them compares the generation or a Stamp before it goes on. A kill
 * only marks the record; its slot is reused after the next FlushReleases.
 */
#include "engine/tween/TweenPool.h"
#include "engine/tween/TweenCallback.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/scene/SceneRuntime.h"
#include "engine/scene/Systems.h"

namespace engine {
namespace {

// On the fixed 1/60 s clock a 0.5 s tween must end on its 30th update, not one later because the sum of the
// deltas fell a hair short.
constexpr double kTimeEpsilon = 1e-6;

// Registers the pool's two update passes and its reset, once. The flag is set before registering
// so that a nested call cannot register them again.
void Install() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    Systems::Register(SystemPhase::AfterUpdate, 100, [] { TweenPool::Get().Update(UpdateType::Normal); });
    Systems::Register(SystemPhase::AfterLateUpdate, 100, [] { TweenPool::Get().Update(UpdateType::Late); });
    Systems::RegisterReset([] { TweenPool::Get().Reset(); });
}

// The comma expression runs Install during static initialization, so the hooks are in place even
// if no one has asked for the pool yet.
[[maybe_unused]] const bool kInstalled = (Install(), true);

// Slot 0 stands for no object, which keeps a tween without a target or link from being taken for
// one whose object died.
bool HasObject(ObjectHandle h) {
    return h.slot != 0;
}

int LoopsOf(const TweenRecord& r) {
    return r.loops < 0 ? 1 : r.loops;
}

}  // namespace

TweenPool& TweenPool::Get() {
    static TweenPool* pool = new TweenPool();  // outlives static handles used at exit
    // Covers a first use from another static's initializer, which may run before kInstalled is set
    // up.
    Install();
    return *pool;
}

// --- creation and lookup --------------------------------------------------------------------------------------

std::uint32_t TweenPool::Allocate() {
    std::uint32_t index;
    if (!freeSlots.empty()) {
        index = freeSlots.back();
        freeSlots.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots.size());
        slots.emplace_back();
    }
    slots[index].alive = true;
    // Appending keeps creation order as update order, and places a tween made during a pass beyond
    // the count which that pass took at its start.
    active.push_back(index);
    return index;
}

Tween TweenPool::Create(std::unique_ptr<TweenDriver> driver, float duration, const Ref<Object>& target) {
    const std::uint32_t index = Allocate();
    TweenRecord& r = slots[index];
    r.driver = std::move(driver);
    // A negative duration becomes 0; such a tween, unless endless, reaches its end on its first
    // Goto.
    r.duration = duration > 0 ? duration : 0;
    r.target = target.Handle();
    return Tween(index, r.generation);
}

Tween TweenPool::CreateSequence() {
    const std::uint32_t index = Allocate();
    TweenRecord& r = slots[index];
    r.isSequence = true;
    r.ease = Ease::Linear;
    return Tween(index, r.generation);
}

TweenRecord* TweenPool::Resolve(const Tween& tween) {
    if (tween.index >= slots.size())
        return nullptr;
    TweenRecord& r = slots[tween.index];
    // KillNow raises the generation, so handles to a killed tween fail here at once, and still
    // fail after the slot has a new tenant.
    return r.alive && r.generation == tween.generation ? &r : nullptr;
}

// A dead tween gives null silently; a live nested one is logged first, because its sequence alone
// decides its position.
TweenRecord* TweenPool::ResolveTopLevel(const Tween& tween, const char* operation) {
    TweenRecord* r = Resolve(tween);
    if (r != nullptr && r->parent >= 0) {
        Log::Warning(std::string("a tween inside a sequence cannot be controlled on its own (") + operation + ")");
        return nullptr;
    }
    return r;
}

bool TweenPool::TargetDead(const TweenRecord& r) const {
    return HasObject(r.target) && Object::Resolve(r.target) == nullptr;
}

bool TweenPool::LinkDead(const TweenRecord& r) const {
    return HasObject(r.link) && Object::Resolve(r.link) == nullptr;
}

// False once the tween was killed (new generation) or moved by another Goto or a restart (new
// serial). A caller that sees false must leave the record alone, since its own results are out of
// date.
bool TweenPool::Same(std::uint32_t index, Stamp stamp) const {
    const TweenRecord& r = slots[index];
    return r.generation == stamp.generation && r.gotoSerial == stamp.serial;
}

// --- safe mode ----------------------------------------------------------------------------------------------

template <class F>
void TweenPool::Guarded(std::uint32_t index, F&& action) {
    // Taken before the action, so that a failure after the tween's own kill, such as a throwing
    // OnKill, is logged without killing it again.
    const std::uint32_t generation = slots[index].generation;
    try {
        action();
    } catch (const std::exception& e) {
        // An exception from a nested tween travels up to the guard of the top-level tween, so the
        // whole sequence is killed with it.
        KillAfterFailure(index, generation, e.what());
    } catch (...) {
        KillAfterFailure(index, generation, "unknown exception");
    }
}

void TweenPool::KillAfterFailure(std::uint32_t index, std::uint32_t generation, const char* failure) {
    Log::Error(std::string("a tween failed and was killed: ") + failure);
    if (!slots[index].alive || slots[index].generation != generation)
        return;
    try {
        KillNow(index, false);
    } catch (...) {
        // KillNow marks the record dead before it fires OnKill, so the slot is still released
        // after this failure.
        Log::Error("a tween's kill callback failed too");
    }
}

void TweenPool::Fire(std::uint32_t index, TweenCallback TweenRecord::*callback) {
    TweenRecord& r = slots[index];
    if (!(r.*callback))
        return;
    // Moved out while it runs, so that the callback may replace itself or kill its tween.
    struct Restore {
        TweenRecord& r;
        TweenCallback TweenRecord::*callback;
        std::uint32_t generation;
        TweenCallback run;
        // Runs on a throw too. The callback goes back only if the tween is still the same one and
        // no replacement was set meanwhile.
        ~Restore() {
            if (r.generation == generation && !(r.*callback))
                r.*callback = std::move(run);
        }
    } restore{r, callback, r.generation, std::move(r.*callback)};
    // Emptied explicitly, because the destructor reads a filled member as a replacement set by the
    // callback.
    r.*callback = nullptr;
    restore.run();
}

// Works as Fire does, for a callback on a sequence's timeline. The destructor finds the item again
// by index and checks the size, rather than relying on a reference taken before the callback ran.
void TweenPool::FireItem(std::uint32_t index, std::size_t item) {
    TweenRecord& r = slots[index];
    TweenCallback& slot = r.items[item].callback;
    if (!slot)
        return;
    struct Restore {
        TweenRecord& r;
        std::size_t item;
        std::uint32_t generation;
        TweenCallback run;
        ~Restore() {
            if (r.generation == generation && item < r.items.size() && !r.items[item].callback)
                r.items[item].callback = std::move(run);
        }
    } restore{r, item, r.generation, std::move(slot)};
    slot = nullptr;
    restore.run();
}

// --- control --------------------------------------------------------------------------------------------------

void TweenPool::Play(const Tween& tween) {
    TweenRecord* r = ResolveTopLevel(tween, "play");
    if (r == nullptr || r->complete || r->playing)
        return;
    r->playing = true;
    // OnPlay fires in the next update and not inside this call. A tween that is already playing
    // returned above, so it does not fire twice.
    r->playPending = true;
}

void TweenPool::Pause(const Tween& tween) {
    if (TweenRecord* r = ResolveTopLevel(tween, "pause"))
        r->playing = false;
}

void TweenPool::Restart(const Tween& tween, bool includeDelay) {
    if (ResolveTopLevel(tween, "restart") != nullptr)
        Guarded(tween.index, [&] { RestartNow(tween.index, includeDelay); });
}

void TweenPool::Complete(const Tween& tween) {
    if (ResolveTopLevel(tween, "complete") != nullptr)
        Guarded(tween.index, [&] { CompleteNow(tween.index); });
}

void TweenPool::Kill(const Tween& tween, bool complete) {
    if (ResolveTopLevel(tween, "kill") != nullptr)
        Guarded(tween.index, [&] { KillNow(tween.index, complete); });
}

// Jumps to the end of the last loop. An endless tween has no end to jump to, so it is left as it
// is.
void TweenPool::CompleteNow(std::uint32_t index) {
    TweenRecord& r = slots[index];
    if (!r.alive || r.complete || r.loops < 0)
        return;
    const std::uint32_t generation = r.generation;
    // The driver must have captured its start values before an end value can be written. Startup
    // gives false when the target is dead, and the tween is then already killed.
    if (!r.started && !Startup(index, Mode::Complete))
        return;
    r.delayComplete = true;
    // The position counts all loops: 3 loops of 0.5 s go to 1.5.
    Goto(index, r.duration * r.loops, Mode::Complete);
    // A restart from OnComplete clears the complete flag, and so saves the tween from auto-kill.
    if (r.generation == generation && r.complete && r.autoKill)
        KillNow(index, false);
}

void TweenPool::RestartNow(std::uint32_t index, bool includeDelay) {
    TweenRecord& r = slots[index];
    if (!r.alive)
        return;
    const std::uint32_t generation = r.generation;
    // A tween that never started has written nothing, so there is nothing to put back. Otherwise
    // the silent Goto writes the start values without firing callbacks.
    if (r.started) {
        Goto(index, 0, Mode::Silent);
        // Goto kills the tween when its target is dead, and the record must not be set playing
        // after that.
        if (r.generation != generation)
            return;
    }
    ++r.gotoSerial;  // a restart from inside a callback ends the update that called it
    r.position = 0;
    r.sequencePosition = 0;
    r.completedLoops = 0;
    r.complete = false;
    // Lets timeline callbacks placed at 0 fire again. The started and startFired flags stay set,
    // so the captured start values are kept and an OnStart that already fired is not repeated.
    r.atLoopStart = true;
    if (includeDelay) {
        r.delayElapsed = 0;
        r.delayComplete = r.delay <= 0;
    }
    r.playing = true;
    r.playPending = true;
}

void TweenPool::KillNow(std::uint32_t index, bool complete) {
    TweenRecord& r = slots[index];
    if (!r.alive)
        return;
    // Endless tweens skip the completion and are just killed. A tween restarted by its own
    // OnComplete is still killed below, since the caller asked for it.
    if (complete && !r.complete && r.loops >= 0) {
        const std::uint32_t generation = r.generation;
        CompleteNow(index);
        if (r.generation != generation)
            return;  // auto-killed by the completion
    }
    if (!r.alive)
        return;
    // All marks are set before OnKill fires, so the callback already sees a dead handle and a
    // second kill from inside it returns early. The slot waits in pendingRelease, which keeps the
    // record in place for the code still working on it.
    r.alive = false;
    r.playing = false;
    ++r.generation;
    pendingRelease.push_back(index);
    Fire(index, &TweenRecord::onKill);
    for (std::size_t i = 0; i < r.items.size(); ++i) {
        const TweenRecord::Item& item = r.items[i];
        // A child may have died earlier, for instance with its target, and its slot may hold
        // another tween by now; the stored generation tells them apart.
        if (!item.isCallback && slots[item.child].alive && slots[item.child].generation == item.childGeneration)
            KillNow(item.child, false);
    }
}

void TweenPool::KillForDeadTarget(std::uint32_t index) {
    Log::Warning("a tween's target was destroyed, so the tween was killed");
    KillNow(index, false);
}

// --- advancing ------------------------------------------------------------------------------------------------

bool TweenPool::Startup(std::uint32_t index, Mode mode) {
    // Prepares the tween for its first write and returns false if it died on the way.
    TweenRecord& r = slots[index];
    if (TargetDead(r)) {
        KillForDeadTarget(index);
        return false;
    }
    r.started = true;
    if (r.isSequence) {
        // Move relies on ascending starts to fire callbacks in time order. The stable sort keeps
        // items with equal starts in the order they were added.
        std::stable_sort(r.items.begin(), r.items.end(),
                         [](const TweenRecord::Item& a, const TweenRecord::Item& b) { return a.start < b.start; });
    } else if (r.driver != nullptr) {
        r.driver->Startup();
    }
    // Children do not pass through UpdateOne, so their OnStart fires here, and only in normal
    // play. For a top-level tween UpdateOne fires it.
    if (r.parent >= 0 && mode == Mode::Update) {
        const std::uint32_t generation = r.generation;
        r.startFired = true;
        Fire(index, &TweenRecord::onStart);
        return r.generation == generation;
    }
    return true;
}

// Places the tween at `to` seconds, counted over all loops without the delay, writes the value
// there and fires the callbacks the mode allows. It also serves children, which are not
// auto-killed at their end, so that the sequence can play them again in its next loop.
void TweenPool::Goto(std::uint32_t index, double to, Mode mode) {
    TweenRecord& r = slots[index];
    if (!r.started && !Startup(index, mode))
        return;
    if (!r.isSequence && TargetDead(r)) {
        KillForDeadTarget(index);
        return;
    }
    // The new serial makes the stamps of any Goto still running on this tween stale, so that the
    // outer one stops.
    const Stamp stamp{r.generation, ++r.gotoSerial};
    const bool endless = r.loops < 0;
    const double loopDuration = r.duration;
    const double full = endless ? std::numeric_limits<double>::infinity() : loopDuration * r.loops;
    if (to < 0)
        to = 0;

    bool reachedEnd = false;
    int loopsDone;
    double loopPosition;
    if (!endless && to >= full - kTimeEpsilon) {
        to = full;
        reachedEnd = true;
        loopsDone = r.loops;
        // Uses the full length and not 0, so that the driver writes its exact end value.
        loopPosition = loopDuration;
    } else if (loopDuration <= 0) {
        loopsDone = 0;  // an endless loop of no length sits at its end
        loopPosition = 0;
    } else {
        // With 0.5 s loops, 1.2 gives 2 finished loops and 0.2 s into the next.
        loopsDone = static_cast<int>(std::floor(to / loopDuration));
        loopPosition = to - loopsDone * loopDuration;
        // A position a hair short of a loop's end counts as the start of the next: 0.9999995 with
        // 0.5 s loops gives 2 loops and 0, not 1 loop and 0.4999995.
        if (loopPosition >= loopDuration - kTimeEpsilon) {
            ++loopsDone;
            loopPosition = 0;
        }
    }
    // At the end of 3 loops the finished count is 3 but the loop shown is still index 2.
    const int loopIndex = reachedEnd ? r.loops - 1 : loopsDone;
    const int previousIndex = r.complete ? LoopsOf(r) - 1 : r.completedLoops;
    const bool mirrored = r.loopType == LoopType::Yoyo && loopIndex % 2 == 1;
    // Odd yoyo loops run backwards: 0.7 s with 0.5 s loops is 0.2 s into loop 1, so the value is
    // taken at 0.3. A yoyo of 2 loops therefore ends at 0, on its start value.
    double effective = mirrored ? loopDuration - loopPosition : loopPosition;
    const int previousLoopsDone = r.completedLoops;
    const bool wasComplete = r.complete;

    if (r.isSequence) {
        if (r.ease != Ease::Linear && loopDuration > 0) {
            const float f = Easing::Evaluate(r.ease, static_cast<float>(effective), static_cast<float>(loopDuration),
                                             r.overshoot, r.period);
            // A curve that overshoots would leave the timeline: 1.1 on a 2 s sequence gives 2.2,
            // which is held at 2.
            effective = std::clamp(loopDuration * f, 0.0, loopDuration);
        }
        ApplySequence(index, previousIndex, loopIndex, effective, mode, stamp);
        // A callback on the timeline may have killed or restarted the sequence, whose fields must
        // then not be overwritten below.
        if (!Same(index, stamp))
            return;
    } else if (r.driver != nullptr) {
        r.driver->Evaluate(static_cast<float>(effective), static_cast<float>(loopDuration), r.ease, r.overshoot,
                           r.period);
    }

    r.position = to;
    r.completedLoops = loopsDone;
    r.complete = reachedEnd;
    if (reachedEnd)
        r.playing = false;
    if (mode == Mode::Silent)
        return;
    Fire(index, &TweenRecord::onUpdate);
    // Fires once for each loop finished by this step, so a long frame that ends two loops fires
    // twice; moving backwards fires none.
    for (int loop = previousLoopsDone; loop < loopsDone; ++loop) {
        if (!Same(index, stamp))
            return;
        Fire(index, &TweenRecord::onStepComplete);
    }
    if (reachedEnd && !wasComplete && Same(index, stamp))
        Fire(index, &TweenRecord::onComplete);
}

// Carries the timeline from its last place to `to`, passing through the loop boundary when the
// loop changes. With a 2 s length, going from 1.8 to 0.3 s into the next loop moves 1.8 to 2,
// silently 2 to 0, then 0 to 0.3; as a yoyo it moves 1.8 to 2, then 2 to 1.7.
void TweenPool::ApplySequence(std::uint32_t index, int fromLoop, int toLoop, double to, Mode mode, Stamp stamp) {
    TweenRecord& r = slots[index];
    const double length = r.duration;
    const bool yoyo = r.loopType == LoopType::Yoyo;
    if (toLoop == fromLoop) {
        Move(index, r.sequencePosition, to, mode, stamp);
    } else if (toLoop > fromLoop) {
        const bool wasMirrored = yoyo && fromLoop % 2 == 1;
        // Plays out the rest of the old loop first, so its remaining callbacks fire and its
        // children reach their ends. A mirrored loop ends at 0.
        Move(index, r.sequencePosition, wasMirrored ? 0 : length, mode, stamp);
        if (!Same(index, stamp))
            return;
        double from;
        if (yoyo) {
            from = toLoop % 2 == 1 ? length : 0;  // a yoyo turns round where it is
        } else {
            Move(index, length, 0, Mode::Silent, stamp);  // each loop starts from the start values again
            if (!Same(index, stamp))
                return;
            from = 0;
        }
        // Move leaves out its starting point otherwise, and a callback at time 0 would be missed
        // in the new loop.
        r.atLoopStart = true;
        Move(index, from, to, mode, stamp);
    } else {
        Move(index, r.sequencePosition, to, mode, stamp);
    }
    if (Same(index, stamp))
        r.sequencePosition = to;
}

// Moves one stretch of the timeline within a single loop, forwards or backwards, and brings the
// children it touches along.
void TweenPool::Move(std::uint32_t index, double from, double to, Mode mode, Stamp stamp) {
    TweenRecord& r = slots[index];
    const bool callbacks = mode == Mode::Update;
    // Completing a sequence becomes silent for its children, so their callbacks do not fire.
    const Mode childMode = mode == Mode::Update ? Mode::Update : Mode::Silent;
    if (to >= from) {
        const bool includeStart = r.atLoopStart;
        r.atLoopStart = false;
        for (std::size_t i = 0; i < r.items.size(); ++i) {
            const TweenRecord::Item& item = r.items[i];
            if (item.isCallback) {
                // The stretch excludes `from` and includes `to`, so a callback at 0.5 fires on the
                // move from 0.4 to 0.5 and not again on the move from 0.5 to 0.6.
                const bool passed = (item.start > from || (includeStart && item.start == from)) && item.start <= to;
                if (callbacks && passed) {
                    FireItem(index, i);
                    if (!Same(index, stamp))
                        return;
                }
                continue;
            }
            if (to < item.start || from > item.end)
                continue;
            const TweenRecord& child = slots[item.child];
            if (!child.alive || child.generation != item.childGeneration)
                continue;
            // A child that already finished would otherwise be written again on each later move
            // and fire its OnUpdate each time.
            if (from >= item.end && child.started && child.complete)
                continue;
            // Converts to the child's own time and stops at its end: for a child from 1 to 1.5,
            // 1.2 becomes 0.2 and 3 becomes 0.5.
            Goto(item.child, std::min(to, item.end) - item.start, childMode);
            if (!Same(index, stamp))
                return;
        }
    } else {
        // Goes through the items last to first, so that where several children write the same
        // value, the earliest one's start value is what remains.
        for (std::size_t i = r.items.size(); i-- > 0;) {
            const TweenRecord::Item& item = r.items[i];
            if (item.isCallback) {
                if (callbacks && item.start < from && item.start >= to) {
                    FireItem(index, i);
                    if (!Same(index, stamp))
                        return;
                }
                continue;
            }
            if (from < item.start || to > item.end)
                continue;
            const TweenRecord& child = slots[item.child];
            // A child that never started has written nothing and has no start values to go back
            // to.
            if (!child.alive || child.generation != item.childGeneration || !child.started)
                continue;
            Goto(item.child, std::max(to - item.start, 0.0), childMode);
            if (!Same(index, stamp))
                return;
        }
    }
}

void TweenPool::UpdateOne(std::uint32_t index, double scaledDelta, double unscaledDelta) {
    TweenRecord& r = slots[index];
    // Both checks come before the playing test, so a paused tween dies with its objects too. The
    // link goes first, so a tween that lost both dies without the target warning.
    if (LinkDead(r)) {
        KillNow(index, false);
        return;
    }
    if (TargetDead(r)) {
        KillForDeadTarget(index);
        return;
    }
    if (!r.playing)
        return;
    const std::uint32_t generation = r.generation;
    double delta = (r.independent ? unscaledDelta : scaledDelta) * r.timeScale * timeScale;
    if (!r.delayComplete) {
        r.delayElapsed += delta;
        if (r.delayElapsed < r.delay - kTimeEpsilon)
            return;
        // The time left over after the delay goes into the first step: a 0.1 s delay reached at
        // 0.11 starts the tween 0.01 s in.
        delta = std::max(0.0, r.delayElapsed - r.delay);
        r.delayElapsed = r.delay;
        r.delayComplete = true;
    }
    if (!r.started && !Startup(index, Mode::Update))
        return;
    // Kept apart from `started`, because completing a tween before its first update starts it
    // without OnStart; after a restart it fires here.
    if (!r.startFired) {
        r.startFired = true;
        Fire(index, &TweenRecord::onStart);
        if (r.generation != generation)
            return;
    }
    if (r.playPending) {
        r.playPending = false;
        Fire(index, &TweenRecord::onPlay);
        if (r.generation != generation)
            return;
    }
    // OnStart or OnPlay may have paused the tween.
    if (!r.playing)
        return;
    Goto(index, r.position + delta, Mode::Update);
    // Killed only if still complete after its callbacks: a restart from its completion keeps it alive.
    if (r.generation == generation && r.complete && r.autoKill)
        KillNow(index, false);
}

void TweenPool::Update(UpdateType type) {
    // Releasing before the walk means that a slot freed by a kill during the pass is not reused
    // within it.
    FlushReleases();
    const SceneRuntime::Clock& clock = SceneRuntime::Get().clock;
    const double scaled = clock.scaledDelta;
    const double unscaled = clock.unscaledDelta;
    // Tweens made by callbacks during the pass wait for the next one.
    const std::size_t count = active.size();
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t index = active[i];
        const TweenRecord& r = slots[index];
        // Skips tweens killed earlier in this pass, nested ones, which their sequence moves, and
        // those of the other phase.
        if (!r.alive || r.parent >= 0 || r.updateType != type)
            continue;
        Guarded(index, [&] { UpdateOne(index, scaled, unscaled); });
    }
}

void TweenPool::FlushReleases() {
    for (std::uint32_t index : pendingRelease) {
        TweenRecord& r = slots[index];
        // A fresh record would start its generation over, and handles to former tenants of the
        // slot could match again.
        const std::uint32_t generation = r.generation;
        std::vector<TweenRecord::Item> items = std::move(r.items);
        items.clear();
        r = TweenRecord();
        r.generation = generation;
        r.items = std::move(items);  // keeps its capacity for the next sequence in this slot
        freeSlots.push_back(index);
    }
    pendingRelease.clear();
    // Dead entries must go before Allocate lists the same index again, or the new tween would be
    // updated twice per pass. Nested tweens leave the list here as well.
    std::erase_if(active, [this](std::uint32_t index) { return !slots[index].alive || slots[index].parent >= 0; });
}

// --- bulk -----------------------------------------------------------------------------------------------------

int TweenPool::KillTarget(ObjectHandle target, bool complete) {
    // Without this, a handle to no object would match all the tweens that have no target.
    if (!HasObject(target))
        return 0;
    int killed = 0;
    // Tweens started by callbacks during the loop lie past this count and survive. KillAll does
    // the same.
    const std::size_t count = active.size();
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t index = active[i];
        const TweenRecord& r = slots[index];
        if (!r.alive || r.parent >= 0 || !(r.target == target))
            continue;
        ++killed;
        Guarded(index, [&] { KillNow(index, complete); });
    }
    return killed;
}

int TweenPool::KillAll(bool complete) {
    int killed = 0;
    const std::size_t count = active.size();
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t index = active[i];
        const TweenRecord& r = slots[index];
        if (!r.alive || r.parent >= 0)
            continue;
        ++killed;
        Guarded(index, [&] { KillNow(index, complete); });
    }
    return killed;
}

// The list may hold dead and nested entries until the next flush, so they are filtered out here,
// as in ActiveCount.
int TweenPool::CountTarget(ObjectHandle target) const {
    if (!HasObject(target))
        return 0;
    int n = 0;
    for (std::uint32_t index : active) {
        const TweenRecord& r = slots[index];
        n += r.alive && r.parent < 0 && r.target == target ? 1 : 0;
    }
    return n;
}

int TweenPool::ActiveCount() const {
    int n = 0;
    for (std::uint32_t index : active) {
        const TweenRecord& r = slots[index];
        n += r.alive && r.parent < 0 ? 1 : 0;
    }
    return n;
}

// Drops the tweens at once without firing OnKill, and sets the global time scale back to 1.
void TweenPool::Reset() {
    // Slots are kept with a new generation, so that handles kept from before the reset stay dead.
    freeSlots.clear();
    pendingRelease.clear();
    active.clear();
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const std::uint32_t generation = slots[i].generation + 1;
        slots[i] = TweenRecord();
        slots[i].generation = generation;
        freeSlots.push_back(static_cast<std::uint32_t>(i));
    }
    timeScale = 1;
}

}  // namespace engine
