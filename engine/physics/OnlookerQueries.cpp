#include "engine/physics/OnlookerQueries.h"

namespace engine {

namespace {
// The frame loop and every query run on one thread.
int depth = 0;
}  // namespace

OnlookerQueries::OnlookerQueries() {
    ++depth;
}

OnlookerQueries::~OnlookerQueries() {
    --depth;
}

bool OnlookerQueries::Active() {
    return depth > 0;
}

}  // namespace engine
