#pragma once

#include "engine/input/TouchPhase.h"
#include "engine/math/Vector2.h"

namespace engine {

/// One finger (or the primary contact) as seen in the current frame.
struct Touch {
    /// Stable for the touch's lifetime; the smallest number no other current touch uses.
    int fingerId = 0;
    /// Screen pixels, origin bottom-left, +y up.
    Vector2 position;
    /// Position change since the previous frame, in pixels (zero in the frame the touch began).
    Vector2 deltaPosition;
    /// Seconds of the host clock since the touch's previous recorded change (began, moved, ended).
    float deltaTime = 0.0f;
    /// What the touch did this frame; exactly one phase per frame.
    TouchPhase phase = TouchPhase::Began;
    /// 1 for a lone tap, 2 for the second of a double tap, and so on.
    int tapCount = 1;
};

}  // namespace engine
