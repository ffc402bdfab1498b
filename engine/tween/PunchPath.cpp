/*
 * Build lays out the swings once as offsets and durations, and Evaluate later finds the segment
 * for a given time and eases between its two waypoints. The count set by Resize decides whether
 * the accessors use the inline arrays or the vectors, so Resize must run before any pointer is
 * taken. Offsets are relative, and the base is supplied at each evaluation.
 */
#include "engine/tween/PunchPath.h"

#include "engine/math/Mathf.h"
#include "engine/tween/Easing.h"

namespace engine {

void PunchPath::Resize(int segments) {
    count = segments;
    if (segments > kInlineSegments) {
        heapOffsets.assign(static_cast<std::size_t>(segments), Vector3::Zero());
        heapDurations.assign(static_cast<std::size_t>(segments), 0.0f);
    }
}

Vector3* PunchPath::OffsetData() {
    return count > kInlineSegments ? heapOffsets.data() : inlineOffsets.data();
}

float* PunchPath::DurationData() {
    return count > kInlineSegments ? heapDurations.data() : inlineDurations.data();
}

std::span<const Vector3> PunchPath::Offsets() const {
    const Vector3* data = count > kInlineSegments ? heapOffsets.data() : inlineOffsets.data();
    return {data, static_cast<std::size_t>(count)};
}

std::span<const float> PunchPath::Durations() const {
    const float* data = count > kInlineSegments ? heapDurations.data() : inlineDurations.data();
    return {data, static_cast<std::size_t>(count)};
}

PunchPath PunchPath::Build(const Vector3& punch, float duration, int vibrato, float elasticity) {
    const float e = Mathf::Clamp01(elasticity);
    float strength = punch.Magnitude();
    // Truncates: 10 swings per second over 0.5 s make 5 segments. The minimum of 2 leaves room for
    // one swing out and one back.
    int n = static_cast<int>(static_cast<float>(vibrato) * duration);
    if (n < 2)
        n = 2;
    const float decay = strength / static_cast<float>(n);

    PunchPath path;
    path.Resize(n);
    float* durations = path.DurationData();
    float sum = 0.0f;
    for (int i = 0; i < n; ++i) {
        const float share = static_cast<float>(i + 1) / static_cast<float>(n);
        durations[i] = duration * share;
        sum += durations[i];
    }
    // Shares grow as 1/n, 2/n up to 1 and add up to more than the duration, so they are scaled
    // back. For 5 segments over 0.5 s the sum is 1.5 and the scale 1/3, giving about 0.033 s up to
    // 0.167 s.
    const float scale = sum > 0.0f ? duration / sum : 0.0f;
    for (int i = 0; i < n; ++i)
        durations[i] *= scale;

    Vector3* offsets = path.OffsetData();
    for (int i = 0; i < n; ++i) {
        if (i == n - 1) {
            offsets[i] = Vector3::Zero();
            continue;
        }
        // Odd waypoints swing to the far side, shortened by e. A punch of length 10 in 5 segments
        // with e = 0.5 gives 10, -4, 6, -2, 0.
        if (i == 0)
            offsets[i] = punch;
        else if (i % 2 == 1)
            offsets[i] = -Vector3::ClampMagnitude(punch, strength * e);
        else
            offsets[i] = Vector3::ClampMagnitude(punch, strength);
        strength -= decay;
    }
    return path;
}

Vector3 PunchPath::Evaluate(const Vector3& base, float elapsed, Ease ease, float overshoot, float period) const {
    const std::span<const Vector3> offsets = Offsets();
    const std::span<const float> durations = Durations();
    const int n = count;
    float segmentStart = 0.0f;
    for (int i = 0; i < n; ++i) {
        const float segmentEnd = segmentStart + durations[i];
        // A time exactly on a boundary belongs to the earlier segment.
        if (elapsed <= segmentEnd || i == n - 1) {
            // The last segment also takes times that rounding left beyond the earlier sums; from
            // its end on, the loop exits to return the base.
            if (i == n - 1 && elapsed >= segmentEnd)
                break;
            const Vector3 from = i == 0 ? base : base + offsets[i - 1];
            const Vector3 to = base + offsets[i];
            const float f = Easing::Evaluate(ease, elapsed - segmentStart, durations[i], overshoot, period);
            return from + (to - from) * f;
        }
        segmentStart = segmentEnd;
    }
    return base;  // exactly the base at the end, whatever the rounding of the segment sums
}

}  // namespace engine
