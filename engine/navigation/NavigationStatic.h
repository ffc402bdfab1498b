#pragma once

#include "engine/scene/Component.h"

namespace engine {

/// Marks the box colliders of its object and of its descendants as part of the level's navigation mesh, baked
/// when the scene loads (after its objects exist, before they come to life). Colliders with a rigid body and
/// trigger colliders are left out. A marker on a descendant overrides its ancestor's.
///
/// Put one on the floor (walkable) and one with `walkable` off on the walls, or one on the arena's root and
/// another, unwalkable, on the walls' parent.
class NavigationStatic final : public Component {
    ENGINE_TYPE(NavigationStatic, Component)
public:
    /// True: the colliders' tops are floor. False: they are obstacles carved out with the agent radius.
    bool walkable = true;
};

}  // namespace engine
