#pragma once

#include "engine/reflect/Enum.h"

namespace engine {

/// What a camera draws behind the scene before drawing it.
enum class CameraClearFlags {
    /// A soft sky gradient from the background colour at the horizon up to a lighter zenith.
    Skybox = 1,
    /// The background colour.
    SolidColor = 2,
    /// Only the depth buffer is cleared (draws over the cameras before it).
    Depth = 3,
    /// Nothing is cleared.
    Nothing = 4,
};

}  // namespace engine

ENGINE_ENUM(engine::CameraClearFlags, Skybox, SolidColor, Depth, Nothing);
