/*
 * Keeps the owner, target and goal position that derived controllers share, and judges arrival
 * from them. Assigning a target leaves the goal position as it was; that is set separately.
 */
#include "game/kit/ai/KelAITargetControllerBase.h"

#include <cmath>

ENGINE_REGISTER(KelAITargetControllerBase, "game.kit") {}

void KelAITargetControllerBase::Initialize(engine::Transform* value) {
    owner = value;
}

void KelAITargetControllerBase::GoToPosition(const engine::Vector3& position) {
    targetPosition = position;
}

bool KelAITargetControllerBase::IsReachedToTargetPosition(float stoppingDistance) {
    engine::Transform* self = owner.Get();
    if (self == nullptr || TargetLost())
        return false;
    return HorizontalDistance(self->Position(), targetPosition) < stoppingDistance;
}

float KelAITargetControllerBase::HorizontalDistance(const engine::Vector3& a, const engine::Vector3& b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

void KelAITargetControllerBase::SetTarget(engine::Transform* value) {
    target = value;
    // Lets TargetLost() tell a destroyed target from none at all; without a target, a plain
    // position can still be reached.
    targetAssigned = value != nullptr;
}
