/*
 * Picks random points on a segment; the padded form shortens the segment first, then draws through
 * the plain form.
 */
#include "game/foundation/KelVector3Util.h"

#include "engine/math/Random.h"

engine::Vector3 KelVector3Util::GetRandomVector3Between(engine::Vector3 min, engine::Vector3 max) {
    return min + (max - min) * engine::Random::Range(0.0f, 1.0f);
}

engine::Vector3 KelVector3Util::GetRandomVector3Between(engine::Vector3 min, engine::Vector3 max, float minPadding,
                                                        float maxPadding) {
    // From 0 to 10 with paddings 0.2 and 0.3, the draw runs between 2 and 7.
    const engine::Vector3 paddedMin = min + (max - min) * minPadding;
    const engine::Vector3 paddedMax = max + (min - max) * maxPadding;
    return GetRandomVector3Between(paddedMin, paddedMax);
}
