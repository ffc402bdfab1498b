#include "game/foundation/KelRigidbodyExt.h"

#include <cmath>

#include "engine/physics/Physics.h"

void KelRigidbodyExt::ThrowAt(engine::Rigidbody& body, engine::Vector3 target, float angle) {
    const engine::Vector3 p = body.Position();
    engine::Vector3 dir(target.x - p.x, 0.0f, target.z - p.z);
    const float h = target.y - p.y;
    float d = dir.Magnitude();
    const float a = angle * 0.017453292f;
    dir.y = d * std::tan(a);
    d += h / std::tan(a);
    const float g = engine::Physics::Gravity().Magnitude();
    const float v = std::sqrt(d * g / std::sin(a + a));
    const engine::Vector3 direction = dir.Normalized();
    // Straight up or down leaves no direction, and an unreachable target no speed (the root of a negative
    // number): either way a velocity change would be nothing or NaN, and NaN would poison the body for good.
    if (direction.Equals(engine::Vector3::Zero()) || !std::isfinite(v))
        return;
    body.AddForce(direction * v, engine::ForceMode::VelocityChange);
}

void KelRigidbodyExt::ResetVelocity(engine::Rigidbody& body) {
    body.SetVelocity(engine::Vector3::Zero());
    body.SetAngularVelocity(engine::Vector3::Zero());
}

void KelRigidbodyExt::Lock(engine::Rigidbody& body) {
    body.constraints = engine::RigidbodyConstraints::FreezeAll;
}
