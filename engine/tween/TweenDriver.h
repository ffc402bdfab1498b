#pragma once

#include <cstddef>

#include "engine/tween/Ease.h"

namespace engine {

/// What a single tween writes: it captures its start value(s) at start-up and writes the value for a time.
///
/// A driver is made with every tween and dropped when it dies, often in the middle of play; drivers come from
/// a free list of blocks that only grows, so a match that keeps starting tweens stops reaching the heap for
/// them once the list is as large as the most tweens alive at once.
class TweenDriver {
public:
    virtual ~TweenDriver() = default;
    /// Captures the start value(s); called once, at the tween's first update after its delay.
    virtual void Startup() = 0;
    /// Writes the value `elapsed` seconds into a loop of `duration` seconds; `elapsed` ≥ `duration` is the
    /// exact end value.
    virtual void Evaluate(float elapsed, float duration, Ease ease, float overshoot, float period) = 0;

    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size) noexcept;

    /// Drivers up to this size come from the free list; larger ones from the heap.
    static constexpr std::size_t kBlockSize = 512;
};

}  // namespace engine
