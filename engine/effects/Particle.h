#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {

/// One live particle as the renderer reads it. Position and velocity are in the system's simulation space
/// (local to the emitter or world); colour and size already include their over-lifetime factors.
struct Particle {
    /// Where it is.
    Vector3 position;
    /// Units per second it moves.
    Vector3 velocity;
    /// Its tint, alpha included.
    Color color;
    /// Its diameter in world units.
    float size = 0.0f;
    /// Seconds since birth.
    float age = 0.0f;
    /// Seconds the particle lives in all.
    float lifetime = 0.0f;
};

}  // namespace engine
