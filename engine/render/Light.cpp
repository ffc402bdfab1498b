/*
 * Keeps a list of enabled lights in the order they were enabled, from which Main picks the front
 * one.
 */
#include "engine/render/Light.h"

#include <algorithm>

#include "engine/scene/Transform.h"

ENGINE_REGISTER(engine::Light, "engine.render") {
    Field("color", &engine::Light::color);
    Field("intensity", &engine::Light::intensity);
}

namespace engine {
namespace {

// A function-local static exists from its first use, whatever the order of static initialization
// elsewhere.
std::vector<Light*>& Lights() {
    static std::vector<Light*> lights;
    return lights;
}

void Forget(Light* light) {
    auto& list = Lights();
    list.erase(std::remove(list.begin(), list.end(), light), list.end());
}

}  // namespace

Light::~Light() {
    Forget(this);
}

void Light::OnEnable() {
    // Removing first prevents a duplicate entry and moves a re-enabled light to the back.
    Forget(this);
    Lights().push_back(this);
}

void Light::OnDisable() {
    Forget(this);
}

Light* Light::Main() {
    return Lights().empty() ? nullptr : Lights().front();
}

Vector3 Light::Direction() const {
    return GetTransform()->Forward();
}

}  // namespace engine
