#pragma once

#include <cstdint>

#include "engine/math/Color.h"
#include "engine/math/Mathf.h"

namespace engine {

/// A colour of four bytes (0..255 per channel), the form colours take in textures, vertex data and hex codes.
struct Color32 {
    /// Red.
    std::uint8_t r = 0;
    /// Green.
    std::uint8_t g = 0;
    /// Blue.
    std::uint8_t b = 0;
    /// Alpha: 0 is transparent, 255 opaque.
    std::uint8_t a = 0;

    /// Transparent black.
    constexpr Color32() = default;
    /// A colour of the four channels.
    constexpr Color32(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) : r(r), g(g), b(b), a(a) {}
    /// Each float channel clamped to [0, 1] and scaled to the nearest of 0..255 (NaN gives 0).
    explicit Color32(const Color& c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}

    /// The channels as floats in [0, 1].
    constexpr Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
    /// The channels packed as 0xRRGGBBAA.
    constexpr std::uint32_t ToRgba() const {
        return (std::uint32_t{r} << 24) | (std::uint32_t{g} << 16) | (std::uint32_t{b} << 8) | std::uint32_t{a};
    }

    /// Channel-wise blend with t limited to [0, 1], rounded to the nearest byte.
    static Color32 Lerp(const Color32& from, const Color32& to, float t) {
        return Color32(Color::Lerp(from.ToColor(), to.ToColor(), t));
    }

    /// Exact equality of all four bytes.
    friend constexpr bool operator==(const Color32& x, const Color32& y) = default;

private:
    static std::uint8_t ToByte(float channel) {
        // Clamp01 passes NaN through, and NaN must not reach the integer conversion.
        float scaled = Mathf::Clamp01(channel) * 255.0f;
        return scaled >= 0.0f ? static_cast<std::uint8_t>(Mathf::RoundToInt(scaled)) : 0;
    }
};

}  // namespace engine
