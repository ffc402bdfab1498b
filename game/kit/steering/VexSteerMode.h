#pragma once

#include "engine/reflect/Enum.h"

/// How steering applies its two axes: both as a world direction, the horizontal one as turning, or not at all.
enum class VexSteerMode : int { AllDirections = 0, Horizontal = 1, Vertical = 2 };

ENGINE_ENUM(VexSteerMode, AllDirections, Horizontal, Vertical);
