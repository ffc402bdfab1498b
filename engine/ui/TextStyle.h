#pragma once

#include "engine/reflect/Enum.h"

namespace engine {

/// The face a text label starts in before its tags change it.
enum class TextStyle { Normal, Bold, Italic, BoldItalic };

}  // namespace engine

ENGINE_ENUM(engine::TextStyle, Normal, Bold, Italic, BoldItalic);
