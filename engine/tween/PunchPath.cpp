#include "engine/tween/PunchPath.h"

#include "engine/math/Mathf.h"
#include "engine/tween/Easing.h"

namespace engine {

PunchPath PunchPath::Build(const Vector3& punch, float duration, int vibrato, float elasticity) {
    const float e = Mathf::Clamp01(elasticity);
    float strength = punch.Magnitude();
    int n = static_cast<int>(static_cast<float>(vibrato) * duration);
    if (n < 2)
        n = 2;
    const float decay = strength / static_cast<float>(n);

    PunchPath path;
    path.durations.resize(n);
    float sum = 0.0f;
    for (int i = 0; i < n; ++i) {
        const float share = static_cast<float>(i + 1) / static_cast<float>(n);
        path.durations[i] = duration * share;
        sum += path.durations[i];
    }
    const float scale = sum > 0.0f ? duration / sum : 0.0f;
    for (float& d : path.durations)
        d *= scale;

    path.offsets.resize(n);
    for (int i = 0; i < n; ++i) {
        if (i == n - 1) {
            path.offsets[i] = Vector3::Zero();
            continue;
        }
        if (i == 0)
            path.offsets[i] = punch;
        else if (i % 2 == 1)
            path.offsets[i] = -Vector3::ClampMagnitude(punch, strength * e);
        else
            path.offsets[i] = Vector3::ClampMagnitude(punch, strength);
        strength -= decay;
    }
    return path;
}

Vector3 PunchPath::Evaluate(const Vector3& base, float elapsed, Ease ease, float overshoot, float period) const {
    const int n = static_cast<int>(offsets.size());
    float segmentStart = 0.0f;
    for (int i = 0; i < n; ++i) {
        const float segmentEnd = segmentStart + durations[i];
        // A time exactly on a boundary belongs to the earlier segment.
        if (elapsed <= segmentEnd || i == n - 1) {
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
