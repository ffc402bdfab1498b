#pragma once

#include "engine/reflect/Enum.h"

namespace engine {

/// Whether a query reports trigger colliders.
enum class QueryTriggerInteraction : int {
    UseGlobal = 0,  ///< Follow Physics::QueriesHitTriggers() (true unless changed).
    Ignore = 1,     ///< Never report triggers.
    Collide = 2,    ///< Always report triggers.
};

}  // namespace engine

ENGINE_ENUM(engine::QueryTriggerInteraction, UseGlobal, Ignore, Collide);
