#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/reactive/CompositeDisposable.h"
#include "engine/scene/Transform.h"
#include "game/foundation/KelSceneSingletonBase.h"

class Player;
class Enemy;

/// Base of the match managers (GameController, HealthManager, ScoreManager): finds the level's characters when
/// it is created and owns the manager's bus subscriptions, which end at its teardown.
///
/// Each manager keeps its own copy of the character lists, taken once in its creation hook; characters that
/// are inactive at that moment are never part of the match.
class ManagerBase : public KelSceneSingletonBase<ManagerBase> {
    ENGINE_TYPE(ManagerBase, KelSceneSingletonBase<ManagerBase>)
public:
    /// Every character: the player's transform first, then the opponents' in the order of Enemies().
    const std::vector<engine::Ref<engine::Transform>>& Characters() const { return characters; }
    /// The player of the level, or null when the level has none.
    Player* GetPlayer() const;
    /// The opponents of the level.
    const std::vector<engine::Ref<Enemy>>& Enemies() const { return enemies; }

protected:
    ManagerBase() = default;

    /// Finds the characters.
    void OnCreate() override;
    /// Ends the inherited singleton first, then every bus subscription of the manager.
    void OnTeardown() override;
    /// Fills the player, the opponents and the character list from the live objects of the loaded scenes.
    virtual void InitCharacters();

    /// The manager's bus subscriptions.
    engine::CompositeDisposable disposables;
    std::vector<engine::Ref<engine::Transform>> characters;
    engine::Ref<Player> player;
    std::vector<engine::Ref<Enemy>> enemies;
};
