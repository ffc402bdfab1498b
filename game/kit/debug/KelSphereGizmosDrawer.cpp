/*
 * Draws a sphere gizmo at the object's current position, leaving the choice between wire and
 * filled to the overridable DrawSphere().
 */
#include "game/kit/debug/KelSphereGizmosDrawer.h"

#include "engine/render/DebugDraw.h"
#include "engine/scene/Transform.h"

ENGINE_REGISTER(KelSphereGizmosDrawer, "game.kit") {
    Field("_isWireframe", &KelSphereGizmosDrawer::_isWireframe);
    Field("_color", &KelSphereGizmosDrawer::_color);
    Field("_center", &KelSphereGizmosDrawer::_center);
    Field("_radius", &KelSphereGizmosDrawer::_radius);
}

void KelSphereGizmosDrawer::OnGizmos() {
    // Written as a negated comparison so that a NaN radius is turned away too; the stored centre
    // then keeps its previous value.
    if (!(_radius > 0.0f))
        return;
    engine::DebugDraw::SetColor(_color);
    _center = GetTransform()->Position();
    DrawSphere(_center, _radius);
}

void KelSphereGizmosDrawer::DrawSphere(const engine::Vector3& center, float radius) {
    if (_isWireframe)
        engine::DebugDraw::WireSphere(center, radius);
    else
        engine::DebugDraw::Sphere(center, radius);
}
