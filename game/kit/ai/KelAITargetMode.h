#pragma once

#include "engine/reflect/Enum.h"

/// The target strategies a user of the AI kit can choose between.
enum class KelAITargetMode { MoveTargetWithoutNotice = 0, RandomTarget = 1, SequentialRandomTarget = 2 };

ENGINE_ENUM(KelAITargetMode, MoveTargetWithoutNotice, RandomTarget, SequentialRandomTarget);
