#pragma once

#include "engine/core/Ref.h"
#include "game/kit/ai/KelAITargetPoint.h"
#include "game/kit/ai/KelMoveTargetWithoutNoticeAITargetControllerBase.h"

/// A deflecting controller whose real target is a target point: each GoToNext() picks the active target point
/// farthest from the agent (other than the one it just reached), so the agent crosses the ground, veering off on the
/// way. With no target point it warns once and keeps waiting for one.
class KelTargetPointChaseAITargetController : public KelMoveTargetWithoutNoticeAITargetControllerBase {
    ENGINE_TYPE(KelTargetPointChaseAITargetController, KelMoveTargetWithoutNoticeAITargetControllerBase)
public:
    /// Made when the component is added; its settings come from the scene file.
    KelTargetPointChaseAITargetController() = default;

    /// Picks the next target point, then starts the routine that heads for it.
    engine::Transform* GoToNext() override;

protected:
    engine::Transform* GetCurrentTarget() override;

private:
    engine::Ref<KelAITargetPoint> chosen;
    bool warnedNoPoints = false;
};
