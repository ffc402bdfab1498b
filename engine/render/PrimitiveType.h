#pragma once

#include "engine/reflect/Enum.h"

namespace engine {

/// The built-in meshes a MeshFilter can name in scene files (`"mesh": "Sphere"`). All are centred on their
/// object's origin: a 1 x 1 x 1 box; a sphere of diameter 1; a capsule and a cylinder 2 high with radius
/// 0.5 along y; a 10 x 10 plane facing up (+y); a 1 x 1 quad facing -z.
enum class PrimitiveType { None, Box, Sphere, Capsule, Cylinder, Plane, Quad, Cube = Box };

}  // namespace engine

ENGINE_ENUM(engine::PrimitiveType, None, Box, Sphere, Capsule, Cylinder, Plane, Quad, Cube);
