#pragma once

#include "engine/reflect/Enum.h"

namespace engine {

/// Where new particles start and which way they fly, in the emitter's own axes:
/// Sphere: anywhere inside the radius, flying outwards; Cone: on a disc of the radius facing +z, flying along
/// +z spread by up to the angle at the rim; Point: at the emitter, in any direction.
enum class ParticleSystemShapeType { Sphere, Cone, Point };

}  // namespace engine

ENGINE_ENUM(engine::ParticleSystemShapeType, Sphere, Cone, Point);
