/*
 * Gathers the level's player and opponents once at creation and releases the manager's
 * subscriptions at teardown. InitCharacters fills the opponents first and builds the combined list
 * from them, so the opponent at index i is character i + 1. A missing player is logged and leaves
 * a null in slot 0.
 */
#include "game/match/ManagerBase.h"

#include "engine/core/Log.h"
#include "engine/scene/Objects.h"
#include "game/match/Enemy.h"
#include "game/match/Player.h"

ENGINE_REGISTER(ManagerBase, "game.match") {}

Player* ManagerBase::GetPlayer() const {
    return player.Get();
}

void ManagerBase::OnCreate() {
    InitCharacters();
}

void ManagerBase::OnTeardown() {
    KelSceneSingletonBase::OnTeardown();
    disposables.Dispose();
}

void ManagerBase::InitCharacters() {
    // Both lists are emptied before filling, so a repeated call rebuilds them instead of
    // appending.
    enemies.clear();
    for (Enemy* enemy : engine::FindObjectsOfType<Enemy>())
        enemies.emplace_back(enemy);
    player = engine::FindObjectOfType<Player>();
    characters.clear();
    characters.reserve(enemies.size() + 1);
    // Slot 0 is the player's even when it is missing, so that the opponents always start at 1.
    characters.emplace_back(player ? player->GetTransform() : nullptr);
    if (!player)
        engine::Log::Error(Type().Name() + " on \"" + GetGameObject()->Name() +
                               "\": the level has no active Player, so there is no player character",
                           this);
    for (const engine::Ref<Enemy>& enemy : enemies)
        characters.emplace_back(enemy->GetTransform());
}
