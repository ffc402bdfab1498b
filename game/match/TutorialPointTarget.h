#pragma once

#include "engine/reflect/Enum.h"

/// What a tutorial step points its indicator at when it starts: nothing (the anchor stays where the scene put it),
/// the player, the free ball nearest to the player, or the opponent nearest to the player.
enum class TutorialPointTarget : int { None = 0, Player = 1, NearestFreeBall = 2, NearestOpponent = 3 };

ENGINE_ENUM(TutorialPointTarget, None, Player, NearestFreeBall, NearestOpponent);
