#pragma once

#include <memory>

#include "engine/assets/Texture.h"
#include "engine/math/Color.h"
#include "engine/reflect/Reflect.h"

namespace engine {

/// How a mesh renderer's surface looks, written inline in scene files as the renderer's "material" field:
/// `"material": { "color": "#0072B2", "unlit": false }`. Each renderer owns its own copy, so changing one
/// object's colour never repaints another.
struct Material {
    ENGINE_ROOT_TYPE(Material)
public:
    /// Base colour; an alpha below 1 makes the surface see-through (drawn after the solid ones).
    Color color = Color(0.85f, 0.85f, 0.85f, 1.0f);
    /// Ignore the lights and show the colour as it is.
    bool unlit = false;
    /// Optional image multiplied with the colour (set by code; rows bottom-up as Texture keeps them).
    std::shared_ptr<Texture> texture;
};

}  // namespace engine
