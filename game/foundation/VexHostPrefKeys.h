#pragma once

#include "engine/reflect/Enum.h"

/// The preference keys of the level framework; a member used as a key is stored under its name.
enum class VexHostPrefKeys : int {
    LevelInfo = 0,         ///< JSON of the level record.
    UserInfo = 1,          ///< JSON of the user record.
    CurrentLevel = 2,      ///< Declared; nothing reads or writes it.
    UnlockedMaxLevel = 3,  ///< Declared; nothing reads or writes it.
};

ENGINE_ENUM(VexHostPrefKeys, LevelInfo, UserInfo, CurrentLevel, UnlockedMaxLevel);
