#pragma once

#include <vector>

#include "engine/math/Vector3.h"
#include "engine/tween/Ease.h"

namespace engine {

/// The waypoints of a punch: alternating overshoots around a base value that shrink linearly and end exactly
/// at the base. Segment i runs from waypoint i−1 (segment 0 from the base) to waypoint i; the segments get
/// longer towards the end and their durations add up to the punch's duration.
struct PunchPath {
    /// Offset of each waypoint from the base; the last one is zero.
    std::vector<Vector3> offsets;
    /// Duration of each segment, in seconds.
    std::vector<float> durations;

    /// The path of a punch by `punch` over `duration` seconds with `vibrato` swings per second (at least two
    /// segments) and `elasticity` in [0, 1] (0: the value never swings past the base).
    static PunchPath Build(const Vector3& punch, float duration, int vibrato, float elasticity);

    /// The value `elapsed` seconds in, each segment eased with `ease`; at or after the end exactly `base`.
    Vector3 Evaluate(const Vector3& base, float elapsed, Ease ease, float overshoot, float period) const;
};

}  // namespace engine
