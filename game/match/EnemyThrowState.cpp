/*
 * Does its work in the enable hook: it picks a target, turns the opponent towards it and starts
 * the throw in one go, so a further throw needs the state to be entered again. Leaving the state
 * hands the looking back to the body.
 */
#include "game/match/EnemyThrowState.h"

#include <span>

#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "game/foundation/KelComponentExt.h"
#include "game/match/BallThrower.h"
#include "game/match/Enemy.h"
#include "game/match/NavmeshAgentController.h"

ENGINE_REGISTER(EnemyThrowState, "game.match") {}

void EnemyThrowState::OnEnable() {
    // Cleared first, so that an entry that finds nobody does not keep reporting the previous
    // target.
    target = nullptr;
    if (!enemy || !enemy->Controller() || !enemy->Thrower())
        return;
    engine::Collider* nearest = FindTarget();
    if (nearest == nullptr)
        return;
    target = nearest;
    enemy->Controller()->StopLook();
    enemy->GetTransform()->LookAt(nearest->GetTransform()->Position(), engine::Vector3::Up());
    enemy->Thrower()->ThrowBall();
}

void EnemyThrowState::OnDisable() {
    // Also runs after an entry that found no target and so never called StopLook.
    if (enemy && enemy->Controller())
        enemy->Controller()->StartLook();
}

engine::Collider* EnemyThrowState::FindTarget() {
    const engine::Vector3 position = enemy->GetTransform()->Position();
    const engine::GameObject* self = enemy->GetGameObject();
    for (int k = 1; k <= kMaxSearchPasses; ++k) {
        // Pass k covers k times the search radius: with 10 that is 10, then 20, up to 160 on pass
        // 16.
        const int count =
            engine::Physics::OverlapSphereNonAlloc(position, enemy->SearchRadius() * static_cast<float>(k),
                                                   found.data(), kMaxCharacters, enemy->CharacterLayer().value);
        int kept = 0;
        // The opponent stands at the centre of the sphere, so its own collider would otherwise
        // come out as the nearest.
        for (int i = 0; i < count; ++i) {
            if (found[static_cast<std::size_t>(i)]->GetGameObject() != self)
                others[static_cast<std::size_t>(kept++)] = found[static_cast<std::size_t>(i)];
        }
        engine::Collider* nearest = KelComponentExt::GetClosest(
            std::span<engine::Collider* const>(others.data(), static_cast<std::size_t>(kept)), position);
        if (nearest != nullptr)
            return nearest;
    }
    return nullptr;
}
