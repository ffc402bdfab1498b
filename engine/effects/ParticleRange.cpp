/*
 * Picks start values for particles and reads their ranges from JSON.
 */
#include "engine/effects/ParticleRange.h"

#include "engine/math/Random.h"

namespace engine {

float ParticleRange::Pick() const {
    return min == max ? min : Random::Range(min, max);
}

// A plain 2 becomes the range 2 to 2. Any other shape reports an error and leaves `out` as it was.
bool ReadValue(const Json& j, ParticleRange& out, ReadContext& ctx) {
    if (j.is_number()) {
        out = ParticleRange::Constant(j.get<float>());
        return true;
    }
    if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number()) {
        out = ParticleRange{j[0].get<float>(), j[1].get<float>()};
        return true;
    }
    ctx.Error("expected a number or a range [min, max]");
    return false;
}

}  // namespace engine
