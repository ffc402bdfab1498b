#pragma once

#include "engine/reflect/FieldIO.h"

namespace engine {

/// A start value of new particles: a constant, or a random pick from [min, max] per particle (from the shared
/// random generator). Written in files as a number or as [min, max].
struct ParticleRange {
    /// The smallest value.
    float min = 0.0f;
    /// The largest value.
    float max = 0.0f;

    /// A constant range.
    static constexpr ParticleRange Constant(float value) { return {value, value}; }
    /// The value for one new particle; a constant draws no random number, so it leaves the shared sequence alone.
    float Pick() const;
};

/// Reads a number or a list [min, max].
bool ReadValue(const Json& j, ParticleRange& out, ReadContext& ctx);

}  // namespace engine
