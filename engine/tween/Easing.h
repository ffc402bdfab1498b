#pragma once

#include "engine/tween/Ease.h"

namespace engine {

/// Evaluates the easing curves in 32-bit float, in the operation order of the classic formulas so that results
/// stay close to the reference behaviour.
class Easing {
public:
    /// The overshoot of the back eases and the amplitude of the elastic ones, unless a tween sets its own.
    static constexpr float kDefaultOvershoot = 1.70158f;

    /// The eased fraction for `elapsed` of `duration` seconds: 0 at the start and 1 at the end, possibly
    /// outside [0, 1] in between (back, elastic). `period` 0 lets the elastic eases pick theirs (0.3 of the
    /// duration, 0.45 for in-out). A duration of 0 or less counts as finished and gives 1.
    static float Evaluate(Ease ease, float elapsed, float duration, float overshoot = kDefaultOvershoot,
                          float period = 0.0f);
};

}  // namespace engine
