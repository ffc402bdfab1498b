#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {

/// Lines and shapes in world space for components' debug-draw hooks. They show only in the debug view
/// (F1), for the frame they are drawn in, depth-tested against the scene. Calls while the debug view is off
/// or nothing renders cost a test and are dropped.
class DebugDraw {
public:
    /// The colour of the calls that take none (white at the start of every frame).
    static void SetColor(const Color& color);
    /// The current colour.
    static Color GetColor();

    /// A line from `from` to `to`.
    static void Line(const Vector3& from, const Vector3& to);
    static void Line(const Vector3& from, const Vector3& to, const Color& color);
    /// A line from `from` along `direction` (its length is the line's length).
    static void Ray(const Vector3& from, const Vector3& direction);
    static void Ray(const Vector3& from, const Vector3& direction, const Color& color);
    /// Three circles of a sphere.
    static void WireSphere(const Vector3& center, float radius);
    /// A filled sphere.
    static void Sphere(const Vector3& center, float radius);
    /// The edges of an axis-aligned box.
    static void WireCube(const Vector3& center, const Vector3& size);
    /// A filled axis-aligned box.
    static void Cube(const Vector3& center, const Vector3& size);

    /// True when calls are drawn this frame (the debug view is on and a renderer runs).
    static bool Active();
};

}  // namespace engine
