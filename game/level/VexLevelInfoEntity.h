#pragma once

#include <tuple>

#include "game/foundation/KelJsonMember.h"

/// The level record: which level scene to load and which level number the player sees.
///
/// Stored as {"CurrentLevelIndex":N,"FakeLevelIndex":M} under the preference key LevelInfo; members missing from
/// a stored text keep their initial value 0.
class VexLevelInfoEntity {
public:
    /// A record at the first level, with nothing moved on yet.
    VexLevelInfoEntity() = default;

    /// Level index of the level loaded at start and on restart (the number ending the level scene's name).
    int CurrentLevelIndex() const { return currentLevelIndex; }
    /// Sets the level index to load.
    void SetCurrentLevelIndex(int value) { currentLevelIndex = value; }
    /// How often the next level was asked for since the record was made; it only grows.
    int FakeLevelIndex() const { return fakeLevelIndex; }
    /// Sets the count of next-level requests.
    void SetFakeLevelIndex(int value) { fakeLevelIndex = value; }

    /// The persisted members, in stored order.
    static auto KelJsonMembers() {
        return std::make_tuple(KelJsonMember("CurrentLevelIndex", &VexLevelInfoEntity::CurrentLevelIndex,
                                             &VexLevelInfoEntity::SetCurrentLevelIndex),
                               KelJsonMember("FakeLevelIndex", &VexLevelInfoEntity::FakeLevelIndex,
                                             &VexLevelInfoEntity::SetFakeLevelIndex));
    }

private:
    int currentLevelIndex = 0;
    int fakeLevelIndex = 0;
};
