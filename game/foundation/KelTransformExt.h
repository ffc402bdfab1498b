#pragma once

#include <cstddef>
#include <iterator>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Transform.h"
#include "game/foundation/KelAxisSets.h"

#define KEL_TRANSFORM_EDIT_1(A, a, Op, assign)                                   \
    static engine::Transform& Op##Position##A(engine::Transform& src, float a) { \
        engine::Vector3 position = src.Position();                               \
        position.a assign a;                                                     \
        src.SetPosition(position);                                               \
        return src;                                                              \
    }
#define KEL_TRANSFORM_EDIT_2(A, a, b, Op, assign)                                          \
    static engine::Transform& Op##Position##A(engine::Transform& src, float a, float b) {  \
        engine::Vector3 position = src.Position();                                         \
        position.a assign a;                                                               \
        position.b assign b;                                                               \
        src.SetPosition(position);                                                         \
        return src;                                                                        \
    }                                                                                      \
    static engine::Transform& Op##Position##A(engine::Transform& src, engine::Vector2 v) { \
        return Op##Position##A(src, v.x, v.y);                                             \
    }
#define KEL_TRANSFORM_EDIT_FAMILY(Op, assign) \
    KEL_AXES_1(KEL_TRANSFORM_EDIT_1, Op, assign) KEL_AXES_2(KEL_TRANSFORM_EDIT_2, Op, assign)

/// Edits of a transform's pose; the members that return a transform return `src`, for chaining.
///
/// For every axis set X, Y, Z, XY, XZ, YZ: `SetPositionX(t, x)` replaces the named components of the world
/// position, `IncreasePositionX` adds to them, `DecreasePositionX` subtracts from them; a pair takes two floats
/// in axis order or one Vector2 (x to the first named axis).
class KelTransformExt {
public:
    /// Holds only static members.
    KelTransformExt() = delete;

    KEL_COMPONENT_EDITS(KEL_TRANSFORM_EDIT_FAMILY)

    /// World position (0, 0, 0).
    static engine::Transform& ResetPosition(engine::Transform& src);
    /// World rotation identity.
    static engine::Transform& ResetRotation(engine::Transform& src);
    /// Local position (0, 0, 0).
    static engine::Transform& ResetLocalPosition(engine::Transform& src);
    /// Local rotation identity.
    static engine::Transform& ResetLocalRotation(engine::Transform& src);
    /// Local scale (1, 1, 1).
    static engine::Transform& ResetLocalScale(engine::Transform& src);
    /// ResetPosition, then ResetLocalRotation, then ResetLocalScale.
    static engine::Transform& ResetTransform(engine::Transform& src);

    /// The direct children in order, produced one by one while the sequence is read (children added or
    /// removed meanwhile show in what is still to come).
    static auto GetChildren(const engine::Transform& src) { return ChildSequence(src); }
    /// (1 / s.x, 1 / s.y, 1 / s.z) of the local scale s; a zero component gives infinity.
    static engine::Vector3 Invert(const engine::Transform& src);
    /// Turns the transform to look along (target.x − p.x, p.y, target.z − p.z) from its world position p, with
    /// world up; the middle component is the transform's own height, not 0. Nothing happens when that
    /// direction is (approximately) zero.
    static void LookAtY(engine::Transform& transform, engine::Vector3 target);
    /// The same look rotation, approached from the current rotation by the fraction `damp` (clamped to 0–1)
    /// of a spherical interpolation.
    static void LookAtY(engine::Transform& transform, engine::Vector3 target, float damp);
    /// The first transform, from `transform` up through its parents, whose local scale differs from
    /// (1, 1, 1); null when all of them are (1, 1, 1).
    static engine::Transform* GetParentLocalScale(engine::Transform& transform);

private:
    // A hand-written range rather than iota | take_while | transform: clang 14 (the fuzz build's compiler)
    // cannot instantiate libstdc++ 12's iota_view. The child count is asked again at every step, so children
    // added or removed while the sequence is read show in what is still to come.
    class ChildSequence {
    public:
        class Iterator {
        public:
            using value_type = engine::Transform*;
            using difference_type = std::ptrdiff_t;
            Iterator() = default;
            Iterator(const engine::Transform* src, int index) : src(src), index(index) {}
            engine::Transform* operator*() const { return src->GetChild(index); }
            Iterator& operator++() {
                ++index;
                return *this;
            }
            void operator++(int) { ++index; }
            bool operator==(std::default_sentinel_t) const { return index >= src->ChildCount(); }

        private:
            const engine::Transform* src = nullptr;
            int index = 0;
        };
        explicit ChildSequence(const engine::Transform& src) : src(&src) {}
        Iterator begin() const { return Iterator(src, 0); }
        std::default_sentinel_t end() const { return std::default_sentinel; }

    private:
        const engine::Transform* src;
    };
};

#undef KEL_TRANSFORM_EDIT_1
#undef KEL_TRANSFORM_EDIT_2
#undef KEL_TRANSFORM_EDIT_FAMILY
