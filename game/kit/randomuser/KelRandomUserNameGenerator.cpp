/*
 * Draws one integer from the caller's generator, or the shared sequence without one, and appends
 * it.
 */
#include "game/kit/randomuser/KelRandomUserNameGenerator.h"

#include "engine/math/Random.h"

std::string KelRandomUserNameGenerator::Execute(int minValue, int maxValue) const {
    const int n = random != nullptr ? random->Range(minValue, maxValue) : engine::Random::Range(minValue, maxValue);
    return namePrefix + std::to_string(n);
}
