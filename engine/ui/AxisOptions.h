#pragma once

#include "engine/reflect/Enum.h"

namespace engine {

/// Which axes an on-screen joystick reports.
enum class AxisOptions { Both, Horizontal, Vertical };

}  // namespace engine

ENGINE_ENUM(engine::AxisOptions, Both, Horizontal, Vertical);
