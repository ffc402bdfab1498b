#pragma once

#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "tests/support/SceneContext.h"

namespace physics_test {

/// What one OnContact call received.
struct SeenContact {
    engine::Collider* other = nullptr;
    engine::Vector3 normal;
    engine::Vector3 relativeVelocity;
    engine::Vector3 impulse;
    int contactCount = 0;
    int fixedStep = 0;
};

/// Records every contact and trigger hook its object receives.
class ContactRecorder : public engine::Component {
    ENGINE_TYPE(ContactRecorder, engine::Component)
public:
    std::vector<SeenContact> contacts;
    std::vector<engine::Collider*> triggers;
    /// Counts the fixed steps seen by the recorder's physics-step hook, to tell steps apart.
    int steps = 0;

protected:
    void PhysicsStep() override { ++steps; }
    void OnContact(const engine::Collision& c) override;
    void OnTriggerEnter(engine::Collider& other) override { triggers.push_back(&other); }
};

/// A static box (no rigid body).
engine::BoxCollider* MakeBox(test::SceneContext& ctx, const char* name, const engine::Vector3& position,
                             const engine::Vector3& size, int layer = 0);
/// A dynamic ball: sphere collider and rigid body, no gravity unless asked.
engine::Rigidbody* MakeBall(test::SceneContext& ctx, const char* name, const engine::Vector3& position,
                            float radius = 0.25f, bool gravity = false, int layer = 0);
/// Adds a recorder to the object of `c`.
ContactRecorder* Record(engine::Component* c);

}  // namespace physics_test
