#pragma once

#include <iosfwd>
#include <string>

#include "engine/math/Mathf.h"
#include "engine/math/Vector4.h"

namespace engine {

/// A colour of four floats, red, green, blue and alpha, nominally each in [0, 1] (values outside are allowed
/// while blending and are clamped only where a colour is stored in bytes).
struct Color {
    /// Red.
    float r = 0.0f;
    /// Green.
    float g = 0.0f;
    /// Blue.
    float b = 0.0f;
    /// Alpha: 0 is transparent, 1 opaque.
    float a = 0.0f;

    /// Transparent black (0, 0, 0, 0).
    constexpr Color() = default;
    /// A colour of the four channels.
    constexpr Color(float r, float g, float b, float a) : r(r), g(g), b(b), a(a) {}
    /// An opaque colour (alpha 1).
    constexpr Color(float r, float g, float b) : r(r), g(g), b(b), a(1.0f) {}
    /// The channels taken from x, y, z and w.
    constexpr explicit Color(const Vector4& v) : r(v.x), g(v.y), b(v.z), a(v.w) {}

    /// Opaque red (1, 0, 0, 1).
    static constexpr Color Red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
    /// Opaque green (0, 1, 0, 1).
    static constexpr Color Green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
    /// Opaque blue (0, 0, 1, 1).
    static constexpr Color Blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
    /// Opaque white (1, 1, 1, 1).
    static constexpr Color White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    /// Opaque black (0, 0, 0, 1).
    static constexpr Color Black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    /// Opaque yellow (1, 1, 0, 1).
    static constexpr Color Yellow() { return {1.0f, 1.0f, 0.0f, 1.0f}; }
    /// Opaque cyan (0, 1, 1, 1).
    static constexpr Color Cyan() { return {0.0f, 1.0f, 1.0f, 1.0f}; }
    /// Opaque magenta (1, 0, 1, 1).
    static constexpr Color Magenta() { return {1.0f, 0.0f, 1.0f, 1.0f}; }
    /// Opaque mid grey (0.5, 0.5, 0.5, 1).
    static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1.0f}; }
    /// Fully transparent black (0, 0, 0, 0).
    static constexpr Color Clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }

    /// Channel by index 0..3 (r, g, b, a).
    constexpr float& operator[](int index) { return index == 0 ? r : (index == 1 ? g : (index == 2 ? b : a)); }
    /// Channel by index 0..3 (r, g, b, a).
    constexpr float operator[](int index) const { return index == 0 ? r : (index == 1 ? g : (index == 2 ? b : a)); }

    /// The channels as (x, y, z, w).
    constexpr Vector4 ToVector4() const { return {r, g, b, a}; }
    /// The same colour with another alpha.
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    /// Perceived brightness (0.299 r + 0.587 g + 0.114 b).
    constexpr float Grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
    /// Exact channel-wise equality (unlike ==, which has a tolerance).
    constexpr bool Equals(const Color& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    /// "RGBA(r, g, b, a)" with the given number of decimals, independent of the locale.
    std::string ToString(int decimals = 3) const;

    /// Straight-line blend a + (b − a)·t with t limited to [0, 1].
    static constexpr Color Lerp(const Color& from, const Color& to, float t) {
        return LerpUnclamped(from, to, Mathf::Clamp01(t));
    }
    /// Straight-line blend a + (b − a)·t for any t.
    static constexpr Color LerpUnclamped(const Color& from, const Color& to, float t) {
        return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
                from.a + (to.a - from.a) * t};
    }

    /// Channel-wise sum.
    friend constexpr Color operator+(const Color& x, const Color& y) {
        return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
    }
    /// Channel-wise difference.
    friend constexpr Color operator-(const Color& x, const Color& y) {
        return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a};
    }
    /// Channel-wise product (tinting).
    friend constexpr Color operator*(const Color& x, const Color& y) {
        return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
    }
    /// Every channel, alpha included, scaled by a number.
    friend constexpr Color operator*(const Color& x, float d) { return {x.r * d, x.g * d, x.b * d, x.a * d}; }
    /// Every channel, alpha included, scaled by a number.
    friend constexpr Color operator*(float d, const Color& x) { return {x.r * d, x.g * d, x.b * d, x.a * d}; }
    /// Every channel, alpha included, divided by a number.
    friend constexpr Color operator/(const Color& x, float d) { return {x.r / d, x.g / d, x.b / d, x.a / d}; }
    /// Approximate equality of the four channels, by the same rule as the vectors; NaN is never equal.
    friend constexpr bool operator==(const Color& x, const Color& y) { return x.ToVector4() == y.ToVector4(); }
    /// Negation of the approximate equality.
    friend constexpr bool operator!=(const Color& x, const Color& y) { return !(x == y); }
};

/// Writes the text form (tests print colours with it).
std::ostream& operator<<(std::ostream& out, const Color& c);

}  // namespace engine
