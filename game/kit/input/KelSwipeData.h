#pragma once

#include "engine/math/Vector2.h"
#include "game/kit/input/KelSwipeDirection.h"

/// One detected swipe, copied to every handler.
struct KelSwipeData {
    /// The classified direction.
    KelSwipeDirection Direction = KelSwipeDirection::None;
    /// The reference point the swipe was measured from (where the touch began, or the previous report).
    engine::Vector2 EndPosition;
    /// The touch's latest position, where the swipe was detected.
    engine::Vector2 StartPosition;
};
