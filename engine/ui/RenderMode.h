#pragma once

#include "engine/reflect/Enum.h"

namespace engine {

/// How a canvas reaches the screen.
enum class RenderMode {
    /// Laid over the whole screen, sized to it; drawn after every world-space canvas.
    ScreenSpaceOverlay,
    /// Placed in the world by its transform and projected through the main camera, facing it.
    WorldSpace
};

}  // namespace engine

ENGINE_ENUM(engine::RenderMode, ScreenSpaceOverlay, WorldSpace);
