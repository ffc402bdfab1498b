#pragma once

namespace engine {

/// What stopping does to particles already in flight: they finish their lives, or vanish at once.
enum class ParticleSystemStopBehavior { StopEmittingAndClear, StopEmitting };

}  // namespace engine
