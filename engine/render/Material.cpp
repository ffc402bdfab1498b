/*
 * Registers the colour and unlit flag as fields; `texture` is not registered.
 */
#include "engine/render/Material.h"

ENGINE_REGISTER(engine::Material, "engine.render") {
    Field("color", &engine::Material::color);
    Field("unlit", &engine::Material::unlit);
}
