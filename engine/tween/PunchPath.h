#pragma once

#include <array>
#include <span>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/tween/Ease.h"

namespace engine {

/// The waypoints of a punch: alternating overshoots around a base value that shrink linearly and end exactly
/// at the base. Segment i runs from waypoint i−1 (segment 0 from the base) to waypoint i; the segments get
/// longer towards the end and their durations add up to the punch's duration.
///
/// Punches start in the middle of play (a score, a bounce), so a path of up to kInlineSegments segments lives
/// inside the object; only longer ones use the heap.
class PunchPath {
public:
    static constexpr int kInlineSegments = 24;

    /// The path of a punch by `punch` over `duration` seconds with `vibrato` swings per second (at least two
    /// segments) and `elasticity` in [0, 1] (0: the value never swings past the base).
    static PunchPath Build(const Vector3& punch, float duration, int vibrato, float elasticity);

    /// Offset of each waypoint from the base; the last one is zero.
    std::span<const Vector3> Offsets() const;
    /// Duration of each segment, in seconds.
    std::span<const float> Durations() const;

    /// The value `elapsed` seconds in, each segment eased with `ease`; at or after the end exactly `base`.
    Vector3 Evaluate(const Vector3& base, float elapsed, Ease ease, float overshoot, float period) const;

private:
    void Resize(int segments);
    Vector3* OffsetData();
    float* DurationData();

    int count = 0;
    std::array<Vector3, kInlineSegments> inlineOffsets{};
    std::array<float, kInlineSegments> inlineDurations{};
    std::vector<Vector3> heapOffsets;
    std::vector<float> heapDurations;
};

}  // namespace engine
