#pragma once

#include "engine/tween/Ease.h"

namespace engine {

/// What a single tween writes: it captures its start value(s) at start-up and writes the value for a time.
class TweenDriver {
public:
    virtual ~TweenDriver() = default;
    /// Captures the start value(s); called once, at the tween's first update after its delay.
    virtual void Startup() = 0;
    /// Writes the value `elapsed` seconds into a loop of `duration` seconds; `elapsed` ≥ `duration` is the
    /// exact end value.
    virtual void Evaluate(float elapsed, float duration, Ease ease, float overshoot, float period) = 0;
};

}  // namespace engine
