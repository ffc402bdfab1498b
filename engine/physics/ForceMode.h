#pragma once

#include "engine/reflect/Enum.h"

namespace engine {

/// How Rigidbody::AddForce turns its vector into a change of velocity (h is the fixed step, m the mass).
enum class ForceMode : int {
    Force = 0,           ///< Δv = F·h/m, applied at the next step; meant to be added every step.
    Impulse = 1,         ///< Δv = J/m.
    VelocityChange = 2,  ///< Δv = v, mass ignored.
    Acceleration = 5,    ///< Δv = a·h, mass ignored; meant to be added every step.
};

}  // namespace engine

ENGINE_ENUM(engine::ForceMode, Force, Impulse, VelocityChange, Acceleration);
