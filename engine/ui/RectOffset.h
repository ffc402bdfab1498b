#pragma once

#include "engine/reflect/Reflect.h"

namespace engine {

/// Padding inside a rectangle, in canvas units, one number per side.
struct RectOffset {
    ENGINE_ROOT_TYPE(RectOffset)
public:
    /// Space at the left edge.
    float left = 0;
    /// Space at the right edge.
    float right = 0;
    /// Space at the top edge.
    float top = 0;
    /// Space at the bottom edge.
    float bottom = 0;
};

}  // namespace engine
