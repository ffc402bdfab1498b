#pragma once

#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavigationStatic.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/GameObject.h"
#include "tests/support/SceneContext.h"

namespace navigation_test {

/// Inner half size of the test arena (a 20 x 20 floor inside four walls).
inline constexpr float kHalf = 10.0f;

/// A marked box: floor when `walkable`, obstacle otherwise.
inline engine::BoxCollider* MarkedBox(test::SceneContext& ctx, const char* name, const engine::Vector3& position,
                                      const engine::Vector3& size, bool walkable) {
    engine::GameObject* go = ctx.Make(name);
    go->GetTransform()->SetPosition(position);
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->size = size;
    go->AddComponent<engine::NavigationStatic>()->walkable = walkable;
    return box;
}

/// Floor, four outer walls and, with `divider`, a wall across the middle (x = 0) from z = -6 to z = 6, so that
/// the way from one half to the other goes round one of its ends.
inline void BuildArena(test::SceneContext& ctx, bool divider) {
    MarkedBox(ctx, "Floor", engine::Vector3(0, -0.5f, 0), engine::Vector3(2 * kHalf + 2, 1, 2 * kHalf + 2), true);
    MarkedBox(ctx, "WallE", engine::Vector3(kHalf + 0.25f, 1, 0), engine::Vector3(0.5f, 2, 2 * kHalf + 1), false);
    MarkedBox(ctx, "WallW", engine::Vector3(-kHalf - 0.25f, 1, 0), engine::Vector3(0.5f, 2, 2 * kHalf + 1), false);
    MarkedBox(ctx, "WallN", engine::Vector3(0, 1, kHalf + 0.25f), engine::Vector3(2 * kHalf + 1, 2, 0.5f), false);
    MarkedBox(ctx, "WallS", engine::Vector3(0, 1, -kHalf - 0.25f), engine::Vector3(2 * kHalf + 1, 2, 0.5f), false);
    if (divider)
        MarkedBox(ctx, "Divider", engine::Vector3(0, 1, 0), engine::Vector3(0.5f, 2, 12), false);
}

/// An object with an agent at `position`.
inline engine::NavMeshAgent* MakeAgent(test::SceneContext& ctx, const char* name, const engine::Vector3& position) {
    engine::GameObject* go = ctx.Make(name);
    go->GetTransform()->SetPosition(position);
    return go->AddComponent<engine::NavMeshAgent>();
}

}  // namespace navigation_test
