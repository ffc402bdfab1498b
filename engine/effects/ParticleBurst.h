#pragma once

#include "engine/reflect/Reflect.h"

namespace engine {

/// A number of particles emitted at once at a time of each cycle of a particle system.
struct ParticleBurst {
    ENGINE_ROOT_TYPE(ParticleBurst)
public:
    /// Seconds into the cycle.
    float time = 0.0f;
    /// Particles emitted.
    int count = 30;
};

}  // namespace engine
