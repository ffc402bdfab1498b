#pragma once

#include <cstdint>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

/// A transform's local position, rotation and scale as the animation system blends them.
struct BonePose {
    /// Local position.
    Vector3 position;
    /// Local rotation.
    Quaternion rotation;
    /// Local scale.
    Vector3 scale = Vector3::One();

    /// Moves the channels named by `channels` (AnimatorController::kChannel bits) from `from` towards `to` by
    /// `weight` (0 keeps `from`, 1 gives `to`); rotations along the shortest arc.
    static BonePose Blend(const BonePose& from, const BonePose& to, float weight, std::uint8_t channels);
};

}  // namespace engine
