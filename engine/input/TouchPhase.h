#pragma once

#include "engine/reflect/Enum.h"

namespace engine {

/// What a touch did in the current frame; the numbers are part of the contract (scripts compare them).
enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

}  // namespace engine

ENGINE_ENUM(engine::TouchPhase, Began, Moved, Stationary, Ended, Canceled);
