/*
 * Resolves the opponent once, at creation. A failed search is logged and leaves `enemy` null, so
 * the hooks of derived states have to test it before use.
 */
#include "game/match/EnemyState.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "game/match/Enemy.h"

ENGINE_REGISTER(EnemyState, "game.match") {}

void EnemyState::OnCreate() {
    engine::GameObject* go = GetGameObject();
    Enemy* found = go->GetComponentInParent<Enemy>(true);
    if (found == nullptr)
        found = go->GetComponentInChildren<Enemy>(true);
    enemy = found;
    if (!enemy)
        engine::Log::Error(Type().Name() + " on \"" + go->Name() + "\": no Enemy on this object, above or below it",
                           this);
}
