#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {

/// Scene-wide lighting settings the renderer reads each frame.
class RenderSettings {
public:
    /// Light that reaches every surface from all around (a little brighter on surfaces facing up).
    static Color AmbientColor();
    static void SetAmbientColor(const Color& color);
    /// The light used when the scene has no Light: its direction of travel, colour and intensity.
    static Vector3 DefaultLightDirection();
    static Color DefaultLightColor();
    /// Back to the defaults.
    static void Reset();
};

}  // namespace engine
