/*
 * Resets, measures and turns transforms. The reset members write one part of the pose and hand
 * back the same transform, which lets ResetTransform nest them. Both LookAtY overloads build their
 * direction with one helper and leave the rotation untouched when it is zero.
 */
#include "game/foundation/KelTransformExt.h"

#include "engine/math/Quaternion.h"

namespace {

engine::Vector3 LookAtYDirection(const engine::Transform& transform, engine::Vector3 target) {
    const engine::Vector3 p = transform.Position();
    return {target.x - p.x, p.y, target.z - p.z};
}

}  // namespace

engine::Transform& KelTransformExt::ResetPosition(engine::Transform& src) {
    src.SetPosition(engine::Vector3::Zero());
    return src;
}

engine::Transform& KelTransformExt::ResetRotation(engine::Transform& src) {
    src.SetRotation(engine::Quaternion::Identity());
    return src;
}

engine::Transform& KelTransformExt::ResetLocalPosition(engine::Transform& src) {
    src.SetLocalPosition(engine::Vector3::Zero());
    return src;
}

engine::Transform& KelTransformExt::ResetLocalRotation(engine::Transform& src) {
    src.SetLocalRotation(engine::Quaternion::Identity());
    return src;
}

engine::Transform& KelTransformExt::ResetLocalScale(engine::Transform& src) {
    src.SetLocalScale(engine::Vector3::One());
    return src;
}

engine::Transform& KelTransformExt::ResetTransform(engine::Transform& src) {
    // The innermost call runs first. Position is reset in world space but rotation and scale in
    // local space, so a rotated or scaled parent still shows in the result.
    return ResetLocalScale(ResetLocalRotation(ResetPosition(src)));
}

engine::Vector3 KelTransformExt::Invert(const engine::Transform& src) {
    const engine::Vector3 s = src.LocalScale();
    // A local scale of (2, 4, 0.5) gives (0.5, 0.25, 2).
    return {1.0f / s.x, 1.0f / s.y, 1.0f / s.z};
}

void KelTransformExt::LookAtY(engine::Transform& transform, engine::Vector3 target) {
    const engine::Vector3 d = LookAtYDirection(transform, target);
    if (d == engine::Vector3::Zero())
        return;
    transform.SetRotation(engine::Quaternion::LookRotation(d, engine::Vector3::Up()));
}

void KelTransformExt::LookAtY(engine::Transform& transform, engine::Vector3 target, float damp) {
    const engine::Vector3 d = LookAtYDirection(transform, target);
    if (d == engine::Vector3::Zero())
        return;
    const engine::Quaternion look = engine::Quaternion::LookRotation(d, engine::Vector3::Up());
    // Each call starts from the current rotation, so repeated calls with damp 0.5 halve the
    // remaining angle each time, while 1 lands on `look` at once.
    transform.SetRotation(engine::Quaternion::Slerp(transform.Rotation(), look, damp));
}

engine::Transform* KelTransformExt::GetParentLocalScale(engine::Transform& transform) {
    // The walk begins at `transform` itself, so the result can be the argument and not a parent.
    for (engine::Transform* t = &transform; t != nullptr; t = t->Parent()) {
        if (t->LocalScale() != engine::Vector3::One())
            return t;
    }
    return nullptr;
}
