#pragma once

#include "engine/math/Color.h"

namespace engine {

/// The game's colours. Team colours come from the Okabe-Ito palette, which stays distinct for the common
/// kinds of colour blindness: the player is blue, opponents are orange, and the two never meet another
/// hue that could be confused with them. Content uses these by name (scene files by their hex values).
struct Palette {
    /// The player's team: blue #0072B2.
    static constexpr Color PlayerBlue{0.0f, 0.447f, 0.698f, 1.0f};
    /// A lighter player blue for highlights and UI: sky blue #56B4E9.
    static constexpr Color PlayerLight{0.337f, 0.706f, 0.914f, 1.0f};
    /// The opponents' team: orange #E69F00.
    static constexpr Color OpponentOrange{0.902f, 0.624f, 0.0f, 1.0f};
    /// A deeper opponent tone: vermillion #D55E00.
    static constexpr Color OpponentDeep{0.835f, 0.369f, 0.0f, 1.0f};
    /// Balls: yellow #F0E442, bright against both teams and the floor.
    static constexpr Color Ball{0.941f, 0.894f, 0.259f, 1.0f};
    /// Full hearts: #E8475F.
    static constexpr Color Heart{0.910f, 0.278f, 0.373f, 1.0f};
    /// A lost heart's rim (it is drawn as an outline around a dark inside): mid grey, as the hit tween ends.
    static constexpr Color HeartLost{0.5f, 0.5f, 0.5f, 1.0f};
    /// The court's playing floor: a dark teal slate #4B6560, dark enough for white labels and yellow balls.
    static constexpr Color CourtFloor{0.294f, 0.396f, 0.376f, 1.0f};
    /// Score labels over the characters: #FAFAF7.
    static constexpr Color Label{0.980f, 0.980f, 0.969f, 1.0f};
    /// Success: bluish green #009E73.
    static constexpr Color Success{0.0f, 0.62f, 0.451f, 1.0f};
    /// The arena floor: a soft warm grey.
    static constexpr Color Floor{0.86f, 0.84f, 0.8f, 1.0f};
    /// Arena walls: a light cool grey.
    static constexpr Color Wall{0.72f, 0.76f, 0.8f, 1.0f};
    /// The sky at the horizon (the default camera background).
    static constexpr Color Sky{0.62f, 0.78f, 0.92f, 1.0f};
    /// Text on light backgrounds.
    static constexpr Color TextDark{0.13f, 0.15f, 0.18f, 1.0f};
    /// Text on dark or coloured backgrounds.
    static constexpr Color TextLight{0.98f, 0.98f, 0.97f, 1.0f};
    /// Translucent panel behind UI text.
    static constexpr Color Panel{0.1f, 0.12f, 0.16f, 0.6f};

    /// Relative luminance of a colour (sRGB channels, alpha ignored), 0 for black to 1 for white.
    static float Luminance(const Color& c);
    /// The contrast ratio of two colours, from 1 (the same) to 21 (black on white), either order.
    static float ContrastRatio(const Color& a, const Color& b);
};

}  // namespace engine
