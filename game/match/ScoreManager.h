#pragma once

#include "engine/scene/ProjectSettings.h"
#include "game/match/CharacterDictionary.h"
#include "game/match/ManagerBase.h"
#include "game/match/ObservableCollisionParamTrigger.h"

/// Keeps every character's score: each time a ball that a character owns starts touching another character,
/// the owner scores a point and OnCharacterScored is published with the new total.
///
/// A ball in its owner's hands scores nothing; a flying or a lying one scores whatever the contact's speed or
/// the touched character's health, and a ball that keeps touching a character without separating scores once.
/// Only the balls that are live when the manager is created are watched (it adds an
/// ObservableCollisionParamTrigger to each).
class ScoreManager : public ManagerBase {
    ENGINE_TYPE(ScoreManager, ManagerBase)
public:
    /// Every character's score, the player first.
    const CharacterDictionary<int>& ScoreDictionary() const { return scoreDictionary; }

protected:
    /// Finds the characters, starts every score at 0 and watches the balls.
    void OnCreate() override;

private:
    void InitDictionary();
    void InitEvents();
    void BallCollision(const ObservableCollisionParamTrigger::Param& param);

    CharacterDictionary<int> scoreDictionary;
    engine::LayerMask characterLayer;
};
