#pragma once

#include "engine/reflect/Enum.h"

namespace engine {

/// Axes a rigid body may not move along or turn about (world axes). The values are bits and combine.
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};

/// Combines constraint bits.
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
/// True when every bit of `bits` is set in `value`.
constexpr bool HasConstraint(RigidbodyConstraints value, RigidbodyConstraints bits) {
    return (static_cast<int>(value) & static_cast<int>(bits)) == static_cast<int>(bits);
}

}  // namespace engine

ENGINE_FLAGS(engine::RigidbodyConstraints, None, FreezePositionX, FreezePositionY, FreezePositionZ, FreezeRotationX,
             FreezeRotationY, FreezeRotationZ, FreezePosition, FreezeRotation, FreezeAll);
