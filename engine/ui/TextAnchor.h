#pragma once

#include "engine/reflect/Enum.h"

namespace engine {

/// Where content sits inside a rectangle: one of three rows (upper, middle, lower) by one of three columns.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

/// The horizontal fraction of an anchor: 0 left, 0.5 centre, 1 right.
constexpr float HorizontalFraction(TextAnchor anchor) {
    return static_cast<float>(static_cast<int>(anchor) % 3) * 0.5f;
}

/// The vertical fraction of an anchor measured from the top: 0 upper, 0.5 middle, 1 lower.
constexpr float VerticalFractionFromTop(TextAnchor anchor) {
    return static_cast<float>(static_cast<int>(anchor) / 3) * 0.5f;
}

}  // namespace engine

ENGINE_ENUM(engine::TextAnchor, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft,
            LowerCenter, LowerRight);
