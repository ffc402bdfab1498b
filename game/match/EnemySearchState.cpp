#include "game/match/EnemySearchState.h"

#include <span>

#include "engine/physics/Physics.h"
#include "game/foundation/KelComponentExt.h"
#include "game/match/BallThrower.h"
#include "game/match/Enemy.h"
#include "game/match/NavmeshAgentController.h"

ENGINE_REGISTER(EnemySearchState, "game.match") {}

void EnemySearchState::OnEnable() {
    Search();
}

void EnemySearchState::Update() {
    if (!enemy || !enemy->Thrower() || !enemy->Controller())
        return;
    if (BallController* own = enemy->Thrower()->Ball())
        enemy->Controller()->Move(own->GetTransform()->Position());
}

void EnemySearchState::OnDisable() {
    StopSearch();
}

void EnemySearchState::Search() {
    if (!enemy || !enemy->Thrower() || !enemy->Controller())
        return;
    if (enemy->Thrower()->Ball() != nullptr)
        return;
    const engine::Vector3 position = enemy->GetTransform()->Position();
    const int count = engine::Physics::OverlapSphereNonAlloc(position, enemy->SearchRadius(), found.data(), kMaxBalls,
                                                             enemy->BallLayer().value);
    engine::Collider* nearest = KelComponentExt::GetClosest(
        std::span<engine::Collider* const>(found.data(), static_cast<std::size_t>(count)), position);
    NavmeshAgentController* body = enemy->Controller();
    if (reachHandler == 0)
        reachHandler = body->OnReachTarget.Add([this] { OnReachTarget(); });
    if (nearest != nullptr)
        body->Move(nearest->GetTransform()->Position());
}

void EnemySearchState::StopSearch() {
    if (reachHandler != 0 && enemy && enemy->Controller())
        enemy->Controller()->OnReachTarget.Remove(reachHandler);
    reachHandler = 0;
}

void EnemySearchState::OnReachTarget() {
    if (!enemy || !enemy->Thrower())
        return;
    if (enemy->Thrower()->HaveBall())
        enemy->Idle();
    else
        Search();
}
