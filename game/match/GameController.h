#pragma once

#include "game/foundation/EventManager.h"
#include "game/foundation/VexLevelEvents.h"
#include "game/match/ManagerBase.h"

/// The match controller of a level: keeps every character inactive until the level starts, then counts deaths
/// and announces the outcome on the bus, OnFail when the player dies and OnSuccess when every opponent has.
///
/// It subscribes in its creation hook, before the managers and screens that subscribe at start, and publishes
/// the outcome from inside its OnCharacterDeath handler: every subscriber of the outcome runs before the later
/// subscribers of that same death. A match has one outcome, the first one published; deaths after it are still
/// counted but announce nothing. A level without opponents is lost when the player dies and never won.
class GameController : public ManagerBase {
    ENGINE_TYPE(GameController, ManagerBase)
public:
    /// Opponent deaths received so far in this level.
    int DeathEnemyCount() const { return deathEnemyCount; }
    /// True once the outcome of the match has been published.
    bool MatchOver() const { return matchOver; }

protected:
    /// Finds the characters and subscribes to the start of the level and to deaths.
    void OnCreate() override;
    /// Holds every character still until the level starts.
    void Start() override;

private:
    void OnStart(const VexLevelEvents::OnStart& evnt);
    void OnCharacterDeath(const EventManager::OnCharacterDeath& evnt);
    void GameWon();
    void GameOver();
    void PauseCharacters();
    void ActivateCharacters();

    int deathEnemyCount = 0;
    bool matchOver = false;
};
