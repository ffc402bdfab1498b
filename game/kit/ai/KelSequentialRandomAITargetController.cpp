/*
 * Draws without replacement: the inherited list itself records which points are left in the cycle,
 * and the base class's GoToNext turns the draw into a target.
 */
#include "game/kit/ai/KelSequentialRandomAITargetController.h"

#include "engine/math/Random.h"

ENGINE_REGISTER(KelSequentialRandomAITargetController, "game.kit") {}

engine::Transform* KelSequentialRandomAITargetController::WhenSetNewRandomTarget() {
    DropDestroyedPoints();
    auto& points = MutableRandomTargets();
    // Tested after pruning, so a cycle whose remaining points were all destroyed also refills.
    if (points.empty())
        GatherTargetPoints();
    if (points.empty()) {
        WarnNoTargetPoints();
        return nullptr;
    }
    const auto index = static_cast<std::ptrdiff_t>(engine::Random::Range(0, static_cast<int>(points.size())));
    engine::Transform* chosen = points[static_cast<std::size_t>(index)]->GetTransform();
    points.erase(points.begin() + index);
    return chosen;
}
