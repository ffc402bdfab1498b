#include "game/kit/debug/KelBoxColliderBoundsCenterGizmos.h"

#include "engine/physics/BoxCollider.h"
#include "engine/render/DebugDraw.h"
#include "engine/scene/Transform.h"

ENGINE_REGISTER(KelBoxColliderBoundsCenterGizmos, "game.kit") {
    Field("color", &KelBoxColliderBoundsCenterGizmos::color);
    Field("boxCollider", &KelBoxColliderBoundsCenterGizmos::boxCollider);
}

void KelBoxColliderBoundsCenterGizmos::OnGizmos() {
    engine::BoxCollider* collider = boxCollider.Get();
    if (collider == nullptr)
        return;
    // The collider's transform, not the drawer's: a drawer on another object still marks the collider's centre.
    const engine::Vector3 p = collider->GetTransform()->TransformPoint(collider->center);
    const engine::Vector3 reach(0, 1000, 0);
    engine::DebugDraw::SetColor(color);
    engine::DebugDraw::Line(p - reach, p + reach);
}
