#pragma once

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "game/foundation/KelAxisSets.h"

#define KEL_VECTOR3_EDIT_1(A, a, Op, assign)                                    \
    static constexpr engine::Vector3 Op##A(engine::Vector3 src, float a) {      \
        src.a assign a;                                                         \
        return src;                                                             \
    }                                                                           \
    static constexpr engine::Vector3 Op##New##A(engine::Vector3 src, float a) { \
        return Op##A(src, a);                                                   \
    }
#define KEL_VECTOR3_EDIT_2(A, a, b, Op, assign)                                           \
    static constexpr engine::Vector3 Op##A(engine::Vector3 src, float a, float b) {       \
        src.a assign a;                                                                   \
        src.b assign b;                                                                   \
        return src;                                                                       \
    }                                                                                     \
    static constexpr engine::Vector3 Op##A(engine::Vector3 src, engine::Vector2 v) {      \
        return Op##A(src, v.x, v.y);                                                      \
    }                                                                                     \
    static constexpr engine::Vector3 Op##New##A(engine::Vector3 src, float a, float b) {  \
        return Op##A(src, a, b);                                                          \
    }                                                                                     \
    static constexpr engine::Vector3 Op##New##A(engine::Vector3 src, engine::Vector2 v) { \
        return Op##A(src, v);                                                             \
    }
#define KEL_VECTOR3_EDIT_FAMILY(Op, assign) \
    KEL_AXES_1(KEL_VECTOR3_EDIT_1, Op, assign) KEL_AXES_2(KEL_VECTOR3_EDIT_2, Op, assign)

#define KEL_VECTOR3_RESET_1(A, a, unused)                               \
    static constexpr engine::Vector3 Reset##A(engine::Vector3 src) {    \
        return Set##A(src, 0.0f);                                       \
    }                                                                   \
    static constexpr engine::Vector3 ResetNew##A(engine::Vector3 src) { \
        return Reset##A(src);                                           \
    }
#define KEL_VECTOR3_RESET_2(A, a, b, unused)                            \
    static constexpr engine::Vector3 Reset##A(engine::Vector3 src) {    \
        return Set##A(src, 0.0f, 0.0f);                                 \
    }                                                                   \
    static constexpr engine::Vector3 ResetNew##A(engine::Vector3 src) { \
        return Reset##A(src);                                           \
    }

#define KEL_VECTOR3_PAIR(A, a, b, unused)                                \
    static constexpr engine::Vector2 A(engine::Vector3 src) {            \
        return {src.a, src.b};                                           \
    }                                                                    \
    static constexpr engine::Vector2 ToVector2##A(engine::Vector3 src) { \
        return {src.a, src.b};                                           \
    }

// The four-component forms assemble a Vector4 from src with the named parts replaced and hand back its first two
// components as a Vector2, so only replacements of x and y show in the result.
#define KEL_VECTOR3_TO_VECTOR4_1(A, a, unused)                                                    \
    static constexpr engine::Vector2 ToVector4##A(engine::Vector3 src, float a, float w = 0.0f) { \
        engine::Vector4 v(src, w);                                                                \
        v.a = a;                                                                                  \
        return {v.x, v.y};                                                                        \
    }
#define KEL_VECTOR3_TO_VECTOR4_2(A, a, b, unused)                                                            \
    static constexpr engine::Vector2 ToVector4##A(engine::Vector3 src, float a, float b, float w = 0.0f) {   \
        engine::Vector4 v(src, w);                                                                           \
        v.a = a;                                                                                             \
        v.b = b;                                                                                             \
        return {v.x, v.y};                                                                                   \
    }                                                                                                        \
    static constexpr engine::Vector2 ToVector4##A(engine::Vector3 src, engine::Vector2 ab, float w = 0.0f) { \
        return ToVector4##A(src, ab.x, ab.y, w);                                                             \
    }

/// Component edits of Vector3 values: each member takes its vector by value and returns a new one.
///
/// For every axis set X, Y, Z, XY, XZ, YZ: `SetX(v, x)` replaces the named components, `IncreaseX` adds to
/// them, `DecreaseX` subtracts from them, `ResetX(v)` sets them to 0; the `…New…` forms (`SetNewXZ`) give the
/// same results. A pair takes two floats in axis order or one Vector2 whose x goes to the first named axis
/// (`SetXZ(v, Vector2 xz)` puts xz.x into x and xz.y into z). `XY(v)`/`ToVector2XY(v)` and the other pairs give
/// the two named components. `ToVector4…(v, parts…, w = 0)` give the first two components of the four-component
/// vector assembled from v with the named parts replaced: `ToVector4Z(v, z, w)` is (v.x, v.y).
class KelVector3Ext {
public:
    /// Holds only static members.
    KelVector3Ext() = delete;

    KEL_COMPONENT_EDITS(KEL_VECTOR3_EDIT_FAMILY)
    KEL_AXES_1(KEL_VECTOR3_RESET_1, _)
    KEL_AXES_2(KEL_VECTOR3_RESET_2, _)
    KEL_AXES_2(KEL_VECTOR3_PAIR, _)

    /// (src.x, src.y): the first two components of (src, 0).
    static constexpr engine::Vector2 ToVector4(engine::Vector3 src) { return {src.x, src.y}; }
    /// (src.x, src.y): the first two components of (src, w).
    static constexpr engine::Vector2 ToVector4(engine::Vector3 src, float /*w*/) { return {src.x, src.y}; }
    KEL_AXES_1(KEL_VECTOR3_TO_VECTOR4_1, _)
    KEL_AXES_2(KEL_VECTOR3_TO_VECTOR4_2, _)
};

#undef KEL_VECTOR3_EDIT_1
#undef KEL_VECTOR3_EDIT_2
#undef KEL_VECTOR3_EDIT_FAMILY
#undef KEL_VECTOR3_RESET_1
#undef KEL_VECTOR3_RESET_2
#undef KEL_VECTOR3_PAIR
#undef KEL_VECTOR3_TO_VECTOR4_1
#undef KEL_VECTOR3_TO_VECTOR4_2
