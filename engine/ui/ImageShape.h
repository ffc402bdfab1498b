#pragma once

#include "engine/reflect/Enum.h"

namespace engine {

/// The outline an image without a sprite is filled in.
enum class ImageShape {
    /// The rectangle, with rounded corners when the image has a corner radius.
    Rectangle,
    /// The ellipse inscribed in the rectangle (a circle in a square).
    Ellipse,
    /// A heart inscribed in the rectangle.
    Heart
};

}  // namespace engine

ENGINE_ENUM(engine::ImageShape, Rectangle, Ellipse, Heart);
