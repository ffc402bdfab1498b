#include "game/match/EnemySearchState.h"

#include <span>

#include "engine/physics/Physics.h"
#include "game/foundation/KelComponentExt.h"
#include "game/match/BallController.h"
#include "game/match/BallThrower.h"
#include "game/match/BodyController.h"
#include "game/match/Enemy.h"
#include "game/match/NavmeshAgentController.h"

ENGINE_REGISTER(EnemySearchState, "game.match") {}

namespace {

// Only a ball's owner may pick it up once it has one, and nothing brings a dead character back: no living
// character can take a dead owner's ball for the rest of the level.
bool OwnedByTheDead(const engine::Collider& collider) {
    const auto* ball = collider.GetComponent<BallController>();
    engine::Transform* owner = ball != nullptr ? ball->Owner() : nullptr;
    if (owner == nullptr)
        return false;
    engine::GameObject* character = owner->GetGameObject();
    if (const auto* opponent = character->GetComponent<NavmeshAgentController>())
        return opponent->Dead();
    if (const auto* player = character->GetComponent<BodyController>())
        return player->Dead();
    return false;
}

}  // namespace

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
    const int inReach = engine::Physics::OverlapSphereNonAlloc(position, enemy->SearchRadius(), found.data(), kMaxBalls,
                                                               enemy->BallLayer().value);
    // Another character's ball is still worth walking to while its owner lives (it will fetch or throw it, and
    // the search on arrival may then find another). A dead owner's ball lies where it is for good: an opponent
    // that went for it found it again on every arrival and stood beside it until the match ended.
    int count = 0;
    for (int i = 0; i < inReach; ++i) {
        if (!OwnedByTheDead(*found[static_cast<std::size_t>(i)]))
            found[static_cast<std::size_t>(count++)] = found[static_cast<std::size_t>(i)];
    }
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
