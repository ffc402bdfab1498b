/*
 * Ties a collider's lifetime to the physics world and answers geometry queries about it. Enabling
 * adds it to the world; disabling or destroying removes it. Bounds and ClosestPoint both work on
 * WorldShape, which places the derived class's LocalShape using the transform's current values.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeMath.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

ENGINE_REGISTER(Collider, "engine.physics") {
    Field("isTrigger", &Collider::isTrigger);
    Field("material", &Collider::material);
}

Collider::~Collider() {
    if (PhysicsWorld* w = PhysicsWorld::Current())
        w->Remove(*this);
}

void Collider::OnEnable() {
    PhysicsWorld::Get().Add(*this);
}

void Collider::OnDisable() {
    if (PhysicsWorld* w = PhysicsWorld::Current())
        w->Remove(*this);
}

void Collider::WarnOnce(const char* what, float value) const {
    // The name is compared by address and the pointer is kept, so callers must pass string
    // literals.
    if (lastWarnedWhat == what && lastWarnedValue == value)
        return;
    lastWarnedWhat = what;
    lastWarnedValue = value;
    Log::Warning(Type().Name() + " on \"" + Name() + "\": " + what + " " + std::to_string(value) +
                     " is not a usable size; a safe value is used instead",
                 this);
}

engine::Bounds Collider::Bounds() const {
    if (!IsActiveAndEnabled())
        return engine::Bounds();
    return ShapeMath::WorldBounds(WorldShape());
}

Rigidbody* Collider::AttachedRigidbody() const {
    // The world's own link answers first; without one, the hierarchy is searched from the
    // collider's own object upwards, skipping disabled bodies.
    if (proxy != nullptr && proxy->body != nullptr)
        return proxy->body->body;
    if (!IsActiveAndEnabled())
        return nullptr;
    for (Transform* t = GetTransform(); t != nullptr; t = t->Parent()) {
        for (Component* c : t->GetGameObject()->Components()) {
            if (auto* rb = dynamic_cast<Rigidbody*>(c); rb != nullptr && rb->IsActiveAndEnabled())
                return rb;
        }
    }
    return nullptr;
}

ColliderShape Collider::WorldShape() const {
    ColliderShape shape = LocalShape();
    const Transform* t = GetTransform();
    const Vector3 scale = t->LossyScale();
    const Vector3 s(std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z));
    shape.rotation = t->Rotation();
    // The centre takes the signed scale, so mirroring moves it to the other side, while sizes use
    // the absolute scale to stay positive.
    shape.center = t->Position() + shape.rotation * Vector3::Scale(shape.center, scale);
    switch (shape.kind) {
        case ColliderShape::Kind::Box:
            shape.halfExtents = Vector3::Scale(shape.halfExtents, s);
            break;
        case ColliderShape::Kind::Sphere:
            // A sphere cannot become an ellipsoid, so the largest axis scale is used.
            shape.radius *= std::max(s.x, std::max(s.y, s.z));
            break;
        case ColliderShape::Kind::Capsule: {
            const int a = shape.axis;
            // The full height, caps included, scales along the axis and the radius by the larger
            // of the other two scales. With axis 1, radius and halfHeight 0.5 and scale (2, 3, 1),
            // total is 6, the radius 1 and halfHeight 2.
            const float total = (shape.halfHeight + shape.radius) * 2.0f * s[a];
            shape.radius *= std::max(s[(a + 1) % 3], s[(a + 2) % 3]);
            shape.halfHeight = std::max(total * 0.5f - shape.radius, 0.0f);
            break;
        }
    }
    return shape;
}

Vector3 Collider::ClosestPoint(const Vector3& position) const {
    return ShapeMath::ClosestPoint(WorldShape(), position);
}

}  // namespace engine
