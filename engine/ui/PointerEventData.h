#pragma once

#include "engine/math/Vector2.h"

namespace engine {

/// What a pointer handler is told about the pointer (a finger, or the primary contact) an event is about.
struct PointerEventData {
    /// The touch's finger id.
    int pointerId = 0;
    /// Where the pointer is now, in screen pixels (origin bottom-left).
    Vector2 position;
    /// Where it went down.
    Vector2 pressPosition;
    /// Movement since the previous event of this pointer, in pixels.
    Vector2 delta;
    /// Seconds of unscaled time since the previous event of this pointer.
    float deltaTime = 0.0f;
    /// True once the pointer has moved far enough to be a drag.
    bool dragging = false;
};

}  // namespace engine
