/*
 * Builds the objects the physics tests work with and stores what their contact hooks receive.
 * MakeBox and MakeBall set up a named object with layer, position and collider, and only the ball
 * also gets a rigid body. Record attaches a ContactRecorder to the object of a given component.
 */
#include "tests/physics/PhysicsTestSupport.h"

namespace physics_test {

void ContactRecorder::OnContact(const engine::Collision& c) {
    SeenContact seen;
    seen.other = c.collider.Get();
    // Only the first contact point's normal is kept; contactCount tells how many points there
    // were.
    seen.normal = c.GetContact(0).normal;
    seen.relativeVelocity = c.relativeVelocity;
    seen.impulse = c.impulse;
    seen.contactCount = c.ContactCount();
    seen.fixedStep = steps;
    contacts.push_back(seen);
}

engine::BoxCollider* MakeBox(test::SceneContext& ctx, const char* name, const engine::Vector3& position,
                             const engine::Vector3& size, int layer) {
    engine::GameObject* go = ctx.Make(name);
    go->SetLayer(layer);
    go->GetTransform()->SetPosition(position);
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->size = size;
    return box;
}

engine::Rigidbody* MakeBall(test::SceneContext& ctx, const char* name, const engine::Vector3& position, float radius,
                            bool gravity, int layer) {
    engine::GameObject* go = ctx.Make(name);
    go->SetLayer(layer);
    go->GetTransform()->SetPosition(position);
    auto* sphere = go->AddComponent<engine::SphereCollider>();
    sphere->radius = radius;
    auto* body = go->AddComponent<engine::Rigidbody>();
    body->useGravity = gravity;
    return body;
}

// Each call adds a further recorder, even if the object has one already.
ContactRecorder* Record(engine::Component* c) {
    return c->GetGameObject()->AddComponent<ContactRecorder>();
}

}  // namespace physics_test

ENGINE_REGISTER(physics_test::ContactRecorder, "tests.physics") {}
