#pragma once

#include "engine/reflect/Enum.h"

namespace engine {

/// How an on-screen joystick's background reacts to a press.
enum class JoystickType {
    /// The background stays where the layout put it.
    Fixed,
    /// The background jumps to where the finger went down and is hidden between presses.
    Floating,
    /// Like Floating, and the background follows a finger pulled beyond its edge.
    Dynamic
};

}  // namespace engine

ENGINE_ENUM(engine::JoystickType, Fixed, Floating, Dynamic);
