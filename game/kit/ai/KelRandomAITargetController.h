#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "game/kit/ai/KelAITargetControllerBase.h"
#include "game/kit/ai/KelAITargetPoint.h"

/// Sends its agent to target points chosen at random (with the engine's shared generator) among the active
/// target points the loaded scenes held at Initialize; the same point may come twice in a row. Points destroyed
/// since are skipped and dropped from the list. With no point left GoToNext() returns null and keeps the target
/// (and the controller warns, once).
class KelRandomAITargetController : public KelAITargetControllerBase {
    ENGINE_TYPE(KelRandomAITargetController, KelAITargetControllerBase)
public:
    /// Made when the component is added; its settings come from the scene file.
    KelRandomAITargetController() = default;

    /// Binds the controller to `owner` and gathers the active target points of the loaded scenes.
    void Initialize(engine::Transform* owner) override;
    /// Heads for the current target where it is now; returns it, or null.
    engine::Transform* GoToLast() override;
    /// Chooses the next target (see the class comment); returns it, or null.
    engine::Transform* GoToNext() override;

    /// The points still to choose from.
    const std::vector<engine::Ref<KelAITargetPoint>>& RandomTargets() const { return randomTargets; }

protected:
    /// Draws the next target's transform, or null when there is none.
    virtual engine::Transform* WhenSetNewRandomTarget();
    /// The points still to choose from, for subclasses.
    std::vector<engine::Ref<KelAITargetPoint>>& MutableRandomTargets() { return randomTargets; }
    /// Replaces the list with the active target points of the loaded scenes.
    void GatherTargetPoints();
    /// Drops the points destroyed since they were gathered.
    void DropDestroyedPoints();
    /// Warns, once per controller, that there is no target point to choose from.
    void WarnNoTargetPoints();

private:
    std::vector<engine::Ref<KelAITargetPoint>> randomTargets;
    bool warnedNoPoints = false;
};
