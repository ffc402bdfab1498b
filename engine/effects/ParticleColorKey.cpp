/*
 * Registers a colour key's time and colour as reflected fields.
 */
#include "engine/effects/ParticleColorKey.h"

ENGINE_REGISTER(engine::ParticleColorKey, "engine.effects") {
    Field("time", &engine::ParticleColorKey::time);
    Field("color", &engine::ParticleColorKey::color);
}
