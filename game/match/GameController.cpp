/*
 * Turns level and death events into control over the characters and a single outcome. Creation
 * gathers the characters and subscribes on the bus, Start deactivates their bodies, and the
 * level's start event activates them. From then on each death is matched against the player and
 * the gathered opponents, and the deciding one publishes the result.
 */
#include "game/match/GameController.h"

#include "engine/core/Log.h"
#include "game/foundation/KelMessageBus.h"
#include "game/match/Enemy.h"
#include "game/match/IController.h"
#include "game/match/Player.h"

ENGINE_REGISTER(GameController, "game.match") {}

namespace {

// The player and the opponents are both driven through IController, so one lookup serves either
// kind. Callers skip a character for which this returns null.
IController* BodyOf(const engine::Component* character) {
    auto* body = character->GetGameObject()->GetComponent<IController>();
    if (body == nullptr)
        engine::Log::Error("GameController: character \"" + character->GetGameObject()->Name() +
                               "\" has no body (no BodyController or NavmeshAgentController on it)",
                           character);
    return body;
}

}  // namespace

void GameController::OnCreate() {
    InitCharacters();
    KelMessageBus::OnEvent<EventManager::OnCharacterDeath>()
        .Subscribe([this](const EventManager::OnCharacterDeath& e) { OnCharacterDeath(e); })
        .AddTo(disposables);
    KelMessageBus::OnEvent<VexLevelEvents::OnStart>()
        .Subscribe([this](const VexLevelEvents::OnStart& e) { OnStart(e); })
        .AddTo(disposables);
}

void GameController::Start() {
    PauseCharacters();
}

void GameController::OnStart(const VexLevelEvents::OnStart& /*evnt*/) {
    ActivateCharacters();
}

void GameController::OnCharacterDeath(const EventManager::OnCharacterDeath& evnt) {
    // The player's death leaves here even when the match is already over, so it never reaches the
    // opponent count.
    if (player && evnt.Character == player->GetTransform()) {
        if (!matchOver)
            GameOver();
        return;
    }
    // Only the opponents this match counts on can bring success: a character that was not part of the level
    // when it was set up is not one of them.
    bool isOpponent = false;
    for (const engine::Ref<Enemy>& enemy : enemies)
        isOpponent = isOpponent || (enemy && evnt.Character == enemy->GetTransform());
    if (!isOpponent)
        return;
    // Events are counted, not distinct opponents, so each opponent's death must be published only
    // once. With three opponents the third death wins; an entry whose object is gone still counts
    // towards the size.
    ++deathEnemyCount;
    if (!matchOver && !enemies.empty() && deathEnemyCount == static_cast<int>(enemies.size()))
        GameWon();
}

void GameController::GameWon() {
    // Set before publishing, because subscribers run inside Publish: a death they cause in turn
    // must already find the match decided.
    matchOver = true;
    KelMessageBus::Publish(VexLevelEvents::OnSuccess());
}

void GameController::GameOver() {
    matchOver = true;
    KelMessageBus::Publish(VexLevelEvents::OnFail());
}

void GameController::PauseCharacters() {
    for (const engine::Ref<Enemy>& enemy : enemies) {
        if (!enemy)
            continue;
        if (IController* body = BodyOf(enemy.Get()))
            body->Deactivate();
    }
    if (player) {
        if (IController* body = BodyOf(player.Get()))
            body->Deactivate();
    }
}

void GameController::ActivateCharacters() {
    for (const engine::Ref<Enemy>& enemy : enemies) {
        if (!enemy)
            continue;
        if (IController* body = BodyOf(enemy.Get()))
            body->Activate();
        // Opponents also decide before the level starts, so this ends whatever state they were in
        // and lets the next decision choose afresh.
        enemy->Idle();
    }
    if (player) {
        if (IController* body = BodyOf(player.Get()))
            body->Activate();
    }
}
