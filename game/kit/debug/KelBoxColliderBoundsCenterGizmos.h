#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "game/kit/debug/KelGizmosDrawerBase.h"

namespace engine {
class BoxCollider;
}

/// Marks the centre of a box collider (an obstacle) with a vertical line 1000 units up and down through it. The
/// centre is the collider's own centre in world space: the collider's local centre through the collider's
/// transform, wherever the drawer itself sits. Nothing without a collider.
class KelBoxColliderBoundsCenterGizmos : public KelGizmosDrawerBase {
    ENGINE_TYPE(KelBoxColliderBoundsCenterGizmos, KelGizmosDrawerBase)
public:
    /// Made when the component is added; its settings come from the scene file.
    KelBoxColliderBoundsCenterGizmos() = default;

protected:
    void OnGizmos() override;

private:
    engine::Color color = engine::Color(1, 0, 0, 1);
    engine::Ref<engine::BoxCollider> boxCollider;
};
