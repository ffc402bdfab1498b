/*
 * Registers a burst's time and count as named reflected fields.
 */
#include "engine/effects/ParticleBurst.h"

ENGINE_REGISTER(engine::ParticleBurst, "engine.effects") {
    Field("time", &engine::ParticleBurst::time);
    Field("count", &engine::ParticleBurst::count);
}
