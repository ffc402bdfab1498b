#pragma once

#include "engine/math/Color.h"
#include "engine/reflect/Reflect.h"

namespace engine {

/// A colour (alpha included) at a fraction of a particle's life, 0 at birth and 1 at death.
struct ParticleColorKey {
    ENGINE_ROOT_TYPE(ParticleColorKey)
public:
    /// Fraction of the life, 0..1.
    float time = 0.0f;
    /// The tint at that point.
    Color color = Color::White();
};

}  // namespace engine
