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
    Heart,
    /// The heart's outline in the colour around a dark inside: an empty heart, told apart from a full one by
    /// its shape and brightness, not by its hue alone.
    HeartOutline
};

}  // namespace engine

ENGINE_ENUM(engine::ImageShape, Rectangle, Ellipse, Heart, HeartOutline);
