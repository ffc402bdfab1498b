/*
 * Checks the object's x and z against a square in the late update and, only when it has strayed,
 * clamps it to the edge and turns it inward. Height is never changed.
 */
#include "game/demo/DemoFence.h"

#include "engine/math/Mathf.h"
#include "engine/scene/Transform.h"

ENGINE_REGISTER(DemoFence, "game.demo") {
    Field("center", &DemoFence::center);
    Field("halfSize", &DemoFence::halfSize);
}

void DemoFence::LateUpdate() {
    engine::Transform* transform = GetTransform();
    engine::Vector3 p = transform->Position();
    // A negative halfSize counts as 0, which keeps the clamp's lower bound from exceeding its
    // upper one.
    const float size = engine::Mathf::Max(halfSize, 0.0f);
    if (engine::Mathf::Abs(p.x - center.x) <= size && engine::Mathf::Abs(p.z - center.z) <= size)
        return;
    p.x = engine::Mathf::Clamp(p.x, center.x - size, center.x + size);
    p.z = engine::Mathf::Clamp(p.z, center.z - size, center.z + size);
    transform->SetPosition(p);
    // The target takes the object's own height, so the turn does not tilt it.
    transform->LookAt(engine::Vector3(center.x, p.y, center.z), engine::Vector3::Up());
}
