/*
 * Builds a sequence's timeline by adding items with absolute start and end times to its pooled
 * record. The public methods choose the time and leave the checks and the writing to three
 * helpers, which refuse a sequence that has started. The record's duration is where the next
 * Append goes, and lastItemStart is where the next Join goes. Calls on a handle that no longer
 * resolves to a sequence do nothing and still return the object for chaining.
 */
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenCallback.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"
#include "engine/tween/TweenPool.h"

namespace engine {
namespace {

// All checks come before the first write to the sequence, so a refused tween leaves its timeline
// unchanged.
bool Place(const Tween& sequence, double seconds, const Tween& child) {
    TweenPool& pool = TweenPool::Get();
    TweenRecord* s = pool.Resolve(sequence);
    if (s == nullptr || !s->isSequence)
        return false;
    if (s->started) {
        Log::Warning("a sequence that has started cannot take more tweens");
        return false;
    }
    TweenRecord* c = pool.Resolve(child);
    if (c == nullptr) {
        Log::Warning("a dead tween cannot be put into a sequence");
        return false;
    }
    if (c->parent >= 0 || c->started || c == s) {
        Log::Warning("a tween that is nested already or has started cannot be put into a sequence");
        return false;
    }
    // Climbs from the sequence through its enclosing sequences; finding the child there would
    // close a cycle. The direct case, child equal to sequence, was refused above.
    for (std::int32_t p = s->parent; p >= 0; p = pool.Slot(static_cast<std::uint32_t>(p)).parent) {
        if (static_cast<std::uint32_t>(p) == TweenPool::IndexOf(child)) {
            Log::Warning("a sequence cannot be put into itself");
            return false;
        }
    }
    // A negative loop count would put the end before the start, so it is cut to one loop.
    if (c->loops < 0) {
        Log::Warning("a tween with endless loops plays its loop once inside a sequence");
        c->loops = 1;
    }
    const double at = seconds > 0 ? seconds : 0;
    // The child's delay becomes part of its start and is then cleared so it is not waited for
    // twice. Placed at 1 s with delay 0.5, duration 2 and 3 loops, it runs from 1.5 to 7.5.
    const double start = at + c->delay;
    const double end = start + c->duration * c->loops;
    c->parent = static_cast<std::int32_t>(TweenPool::IndexOf(sequence));
    c->delay = 0;
    c->delayElapsed = 0;
    c->delayComplete = true;
    TweenRecord::Item item;
    item.child = TweenPool::IndexOf(child);
    // Stored with the slot index so that a reused slot can be told from the original child.
    item.childGeneration = TweenPool::GenerationOf(child);
    item.start = start;
    item.end = end;
    s->items.push_back(std::move(item));
    s->duration = std::max(s->duration, end);
    // Uses the time before the delay, so a joined tween lines up with the requested position, not
    // with the delayed start.
    s->lastItemStart = at;
    return true;
}

// A callback is an item of zero length. It can still lengthen the sequence when placed past the
// end, and a later Join starts at its time.
bool PlaceCallback(const Tween& sequence, double seconds, TweenCallback callback) {
    TweenPool& pool = TweenPool::Get();
    TweenRecord* s = pool.Resolve(sequence);
    if (s == nullptr || !s->isSequence)
        return false;
    if (s->started) {
        Log::Warning("a sequence that has started cannot take more callbacks");
        return false;
    }
    TweenRecord::Item item;
    item.isCallback = true;
    item.start = item.end = seconds > 0 ? seconds : 0;
    item.callback = std::move(callback);
    s->duration = std::max(s->duration, item.start);
    s->lastItemStart = item.start;
    s->items.push_back(std::move(item));
    return true;
}

// Adds no item, only length. A Join right after it starts where the gap begins: appending 1 s to a
// 2 s sequence gives duration 3 and a join time of 2.
void AddInterval(const Tween& sequence, double seconds) {
    TweenPool& pool = TweenPool::Get();
    TweenRecord* s = pool.Resolve(sequence);
    if (s == nullptr || !s->isSequence)
        return;
    if (s->started) {
        Log::Warning("a sequence that has started cannot be lengthened");
        return;
    }
    s->lastItemStart = s->duration;
    s->duration += seconds > 0 ? seconds : 0;
}

}  // namespace

Sequence& Sequence::Append(Tween tween) {
    TweenPool& pool = TweenPool::Get();
    if (const TweenRecord* r = pool.Resolve(*this))
        Place(*this, r->duration, tween);
    return *this;
}

// Starts together with the item placed last, which need not be the one that ends last.
Sequence& Sequence::Join(Tween tween) {
    TweenPool& pool = TweenPool::Get();
    if (const TweenRecord* r = pool.Resolve(*this))
        Place(*this, r->lastItemStart, tween);
    return *this;
}

Sequence& Sequence::Insert(float seconds, Tween tween) {
    Place(*this, seconds, tween);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    AddInterval(*this, seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(TweenCallback callback) {
    TweenPool& pool = TweenPool::Get();
    if (const TweenRecord* r = pool.Resolve(*this))
        PlaceCallback(*this, r->duration, std::move(callback));
    return *this;
}

Sequence& Sequence::InsertCallback(float seconds, TweenCallback callback) {
    PlaceCallback(*this, seconds, std::move(callback));
    return *this;
}

}  // namespace engine
