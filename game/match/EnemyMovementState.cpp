/*
 * Keeps the body walking for as long as the state is enabled: enabling subscribes to the body's
 * arrival event and orders the first move, each arrival orders the next, and disabling
 * unsubscribes and stops the body.
 */
#include "game/match/EnemyMovementState.h"

#include "engine/math/Random.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshHit.h"
#include "engine/scene/Transform.h"
#include "game/match/Enemy.h"
#include "game/match/NavmeshAgentController.h"

ENGINE_REGISTER(EnemyMovementState, "game.match") {}

void EnemyMovementState::OnEnable() {
    if (!enemy || !enemy->Controller())
        return;
    // A non-zero id means the handler is already registered, so OnDisable must reset it to 0 for
    // the next enable to subscribe again.
    if (reachHandler == 0)
        reachHandler = enemy->Controller()->OnReachTarget.Add([this] { OnReachTarget(); });
    enemy->Controller()->Move(FindRandomPointOnNavmesh());
}

void EnemyMovementState::OnDisable() {
    if (!enemy || !enemy->Controller())
        return;
    if (reachHandler != 0)
        enemy->Controller()->OnReachTarget.Remove(reachHandler);
    reachHandler = 0;
    enemy->Controller()->Stop();
}

void EnemyMovementState::OnReachTarget() {
    if (enemy && enemy->Controller())
        enemy->Controller()->Move(FindRandomPointOnNavmesh());
}

engine::Vector3 EnemyMovementState::FindRandomPointOnNavmesh() const {
    const engine::Vector3 origin = enemy->GetTransform()->Position();
    // The random offset also has a height, so the point may float above or lie below the mesh;
    // sampling then moves it onto the mesh.
    const engine::Vector3 point = engine::Random::InsideUnitSphere() * enemy->SearchRadius() + origin;
    engine::NavMeshHit hit;
    if (engine::NavMesh::SamplePosition(point, hit, enemy->SearchRadius(), engine::NavMesh::kAllAreas))
        return hit.position;
    return origin;
}
