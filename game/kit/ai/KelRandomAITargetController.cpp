/*
 * Draws a random destination from a list of target points filled in Initialize. GoToNext leaves
 * the draw to the virtual WhenSetNewRandomTarget, so a subclass can change the choice and keep the
 * target handling. The list holds references that can go dead between draws, so a draw prunes it
 * before indexing.
 */
#include "game/kit/ai/KelRandomAITargetController.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"

ENGINE_REGISTER(KelRandomAITargetController, "game.kit") {}

void KelRandomAITargetController::Initialize(engine::Transform* value) {
    KelAITargetControllerBase::Initialize(value);
    GatherTargetPoints();
}

void KelRandomAITargetController::GatherTargetPoints() {
    randomTargets.clear();
    for (KelAITargetPoint* point : engine::FindObjectsOfType<KelAITargetPoint>())
        randomTargets.emplace_back(point);
}

void KelRandomAITargetController::DropDestroyedPoints() {
    std::erase_if(randomTargets, [](const engine::Ref<KelAITargetPoint>& p) { return !p; });
}

engine::Transform* KelRandomAITargetController::GoToNext() {
    engine::Transform* next = WhenSetNewRandomTarget();
    // Target and TargetPosition are written only after a successful draw, so a failed one leaves
    // the previous destination in force.
    if (next == nullptr)
        return nullptr;
    SetTarget(next);
    SetTargetPosition(next->Position());
    return next;
}

engine::Transform* KelRandomAITargetController::GoToLast() {
    engine::Transform* current = Target();
    if (current != nullptr)
        SetTargetPosition(current->Position());
    return current;
}

void KelRandomAITargetController::WarnNoTargetPoints() {
    if (!warnedNoPoints)
        engine::Log::Warning("The target controller on '" + GetGameObject()->Name() + "' has no target point to go to.",
                             this);
    warnedNoPoints = true;
}

engine::Transform* KelRandomAITargetController::WhenSetNewRandomTarget() {
    DropDestroyedPoints();
    if (randomTargets.empty()) {
        WarnNoTargetPoints();
        return nullptr;
    }
    // The upper bound is exclusive: with 3 points the index is 0, 1 or 2. The empty list has to be
    // ruled out before this.
    const int index = engine::Random::Range(0, static_cast<int>(randomTargets.size()));
    return randomTargets[static_cast<std::size_t>(index)]->GetTransform();
}
