#pragma once

#include "engine/reflect/Enum.h"

namespace engine {

/// How the friction or bounciness of two touching colliders is combined. When the two colliders ask for
/// different modes, Maximum wins over Multiply, Multiply over Minimum, Minimum over Average.
enum class PhysicMaterialCombine : int {
    Average = 0,
    Multiply = 1,
    Minimum = 2,
    Maximum = 3,
};

}  // namespace engine

ENGINE_ENUM(engine::PhysicMaterialCombine, Average, Multiply, Minimum, Maximum);
