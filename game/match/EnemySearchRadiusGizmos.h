#pragma once

#include "game/kit/debug/KelSphereGizmosDrawer.h"

/// Draws an opponent's search radius (how far it looks for a free ball) as a sphere around it in the debug view;
/// the radius is read from the Enemy on the same object at every draw, so a tuned opponent shows its own.
class EnemySearchRadiusGizmos : public KelSphereGizmosDrawer {
    ENGINE_TYPE(EnemySearchRadiusGizmos, KelSphereGizmosDrawer)
public:
    /// Made when the component is added; its settings come from the scene file.
    EnemySearchRadiusGizmos() = default;

protected:
    void OnGizmos() override;
};
