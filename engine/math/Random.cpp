#include "engine/math/Random.h"

namespace engine {

namespace {
// Constant-initialised, so it is ready before any other static initialiser could draw from it.
constinit RandomGenerator sharedGenerator;
}  // namespace

RandomGenerator& Random::Shared() {
    return sharedGenerator;
}

}  // namespace engine
