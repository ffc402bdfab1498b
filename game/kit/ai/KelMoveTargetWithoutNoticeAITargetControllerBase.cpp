#include "game/kit/ai/KelMoveTargetWithoutNoticeAITargetControllerBase.h"

#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshHit.h"
#include "engine/routine/Wait.h"
#include "engine/scene/GameObject.h"

ENGINE_REGISTER(KelMoveTargetWithoutNoticeAITargetControllerBase, "game.kit") {}

namespace {

// How far from a drawn deflection point the navigation mesh is searched for the nearest walkable one: farther
// than the largest offset, so a point drawn outside the court still lands on its edge.
constexpr float kDeflectionSnapDistance = 20.0f;

}  // namespace

engine::Transform* KelMoveTargetWithoutNoticeAITargetControllerBase::GoToLast() {
    engine::Transform* current = Target();
    if (current != nullptr)
        SetTargetPosition(current->Position());
    return current;
}

engine::Transform* KelMoveTargetWithoutNoticeAITargetControllerBase::GoToNext() {
    // One routine per controller: each GoToNext used to start another that never ended, and the old ones went on
    // deflecting the agent on their own clocks.
    engine::StopRoutine(routine);
    if (!GetGameObject()->ActiveInHierarchy()) {
        engine::Log::Warning("The target controller on '" + GetGameObject()->Name() +
                                 "' cannot look for a target while its object is inactive.",
                             this);
        return nullptr;
    }
    routine = engine::StartRoutine(this, GoToNextRoutine());
    return nullptr;
}

bool KelMoveTargetWithoutNoticeAITargetControllerBase::IsReachedToTargetPosition(float stoppingDistance) {
    engine::Transform* target = Target();
    engine::Transform* owner = Owner();
    if (target == nullptr || owner == nullptr)
        return false;
    isReachedToTargetPosition = HorizontalDistance(owner->Position(), target->Position()) < stoppingDistance;
    return isReachedToTargetPosition;
}

engine::Vector3 KelMoveTargetWithoutNoticeAITargetControllerBase::DeflectionPoint() const {
    const int dx = randomMinMaxList[static_cast<std::size_t>(engine::Random::Range(0, 12))];
    const int dz = randomMinMaxList[static_cast<std::size_t>(engine::Random::Range(0, 12))];
    engine::Transform* owner = Owner();
    const engine::Vector3 from = owner != nullptr ? owner->Position() : engine::Vector3();
    const engine::Vector3 drawn = from + engine::Vector3(static_cast<float>(dx), 0, static_cast<float>(dz));
    // A point off the mesh would leave the agent pressing against a wall for the whole deflection.
    engine::NavMeshHit hit;
    if (engine::NavMesh::HasMesh() && engine::NavMesh::SamplePosition(drawn, hit, kDeflectionSnapDistance))
        return hit.position;
    return drawn;
}

engine::Routine KelMoveTargetWithoutNoticeAITargetControllerBase::GoToNextRoutine() {
    isReachedToTargetPosition = true;
    co_await engine::WaitUntil([this] { return GetCurrentTarget() != nullptr; });
    engine::Transform* first = GetCurrentTarget();
    if (first == nullptr)
        co_return;
    SetTarget(first);
    SetTargetPosition(first->Position());

    isReachedToTargetPosition = false;
    while (!isReachedToTargetPosition) {
        co_await engine::WaitForSeconds(goingCollectableItemDuration);
        GoToPosition(DeflectionPoint());
        co_await engine::WaitForSeconds(deflectionDuration);
        engine::Transform* back = GetCurrentTarget();
        if (back == nullptr)
            co_return;
        SetTarget(back);
        SetTargetPosition(back->Position());
        GoToPosition(back->Position());
    }
}
