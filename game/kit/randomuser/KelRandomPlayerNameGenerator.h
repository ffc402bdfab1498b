#pragma once

#include "game/kit/randomuser/KelRandomUserNameGenerator.h"

/// Random "Player" names, such as "Player417".
class KelRandomPlayerNameGenerator : public KelRandomUserNameGenerator {
public:
    /// A generator of "Player" names.
    KelRandomPlayerNameGenerator() : KelRandomUserNameGenerator("Player") {}
};
