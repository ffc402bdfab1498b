#pragma once

#include "engine/reflect/Enum.h"

namespace engine {

/// Which clock an Animator follows: scaled game time (stops at time scale 0) or unscaled time.
enum class AnimatorUpdateMode { Normal, UnscaledTime };

}  // namespace engine

ENGINE_ENUM(engine::AnimatorUpdateMode, Normal, UnscaledTime);
