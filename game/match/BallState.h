#pragma once

#include "engine/reflect/Enum.h"

/// What a ball is doing: lying free, held in a character's hand, or flying after a throw.
enum class BallState : int { ReadyToPickup = 0, InHand = 1, Fly = 2 };

ENGINE_ENUM(BallState, ReadyToPickup, InHand, Fly);
