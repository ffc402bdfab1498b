/*
 * Turns the materials of two touching colliders into one friction and one bounciness value.
 * CombinedFriction and CombinedBounciness pick the inputs, Priority settles which of the two
 * combine modes wins, and Combine applies it. The result does not depend on which collider comes
 * first.
 */
#include "engine/physics/PhysicMaterial.h"

#include <algorithm>

namespace engine {

ENGINE_REGISTER(PhysicMaterial, "engine.physics") {
    // These names are the keys written in scene files, so a renamed one no longer matches the
    // scenes that use it.
    Field("dynamicFriction", &PhysicMaterial::dynamicFriction);
    Field("staticFriction", &PhysicMaterial::staticFriction);
    Field("bounciness", &PhysicMaterial::bounciness);
    Field("frictionCombine", &PhysicMaterial::frictionCombine);
    Field("bounceCombine", &PhysicMaterial::bounceCombine);
}

namespace {
// A separate ranking is needed because the enum's values put Minimum (2) above Multiply (1), the
// reverse of the order here.
int Priority(PhysicMaterialCombine mode) {
    switch (mode) {
        case PhysicMaterialCombine::Average:
            return 0;
        case PhysicMaterialCombine::Minimum:
            return 1;
        case PhysicMaterialCombine::Multiply:
            return 2;
        case PhysicMaterialCombine::Maximum:
            return 3;
    }
    return 0;
}
}  // namespace

float PhysicMaterial::Combine(float a, float b, PhysicMaterialCombine modeA, PhysicMaterialCombine modeB) {
    // With 0.4 on Average and 0.8 on Multiply, Multiply wins and gives 0.32.
    switch (Priority(modeA) >= Priority(modeB) ? modeA : modeB) {
        case PhysicMaterialCombine::Average:
            return (a + b) * 0.5f;
        case PhysicMaterialCombine::Multiply:
            return a * b;
        case PhysicMaterialCombine::Minimum:
            return std::min(a, b);
        case PhysicMaterialCombine::Maximum:
            return std::max(a, b);
    }
    return (a + b) * 0.5f;
}

float PhysicMaterial::CombinedFriction(const PhysicMaterial& a, const PhysicMaterial& b) {
    // Bullet's solver has a single friction coefficient; a contact that starts at rest must still stick as
    // firmly as the static value says, so the larger of the two is used.
    return Combine(std::max(a.dynamicFriction, a.staticFriction), std::max(b.dynamicFriction, b.staticFriction),
                   a.frictionCombine, b.frictionCombine);
}

float PhysicMaterial::CombinedBounciness(const PhysicMaterial& a, const PhysicMaterial& b) {
    return Combine(a.bounciness, b.bounciness, a.bounceCombine, b.bounceCombine);
}

}  // namespace engine
