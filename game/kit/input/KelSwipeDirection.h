#pragma once

#include "engine/reflect/Enum.h"

/// The direction a swipe was classified as.
enum class KelSwipeDirection : int { None = 0, Up = 1, Down = 2, Left = 3, Right = 4 };

ENGINE_ENUM(KelSwipeDirection, None, Up, Down, Left, Right);
