#pragma once

#include "engine/reflect/Enum.h"

namespace engine {

/// Where particles live once emitted: moving with the emitter (Local) or left behind where they were born (World).
enum class ParticleSystemSimulationSpace { Local, World };

}  // namespace engine

ENGINE_ENUM(engine::ParticleSystemSimulationSpace, Local, World);
