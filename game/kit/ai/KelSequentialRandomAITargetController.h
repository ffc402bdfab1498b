#pragma once

#include "game/kit/ai/KelRandomAITargetController.h"

/// Sends its agent to every target point once per cycle, in random order: each draw removes the point from the
/// list, and an empty list is filled again with the active points of the loaded scenes. The last point of one
/// cycle may be the first of the next. Destroyed points are skipped and dropped.
class KelSequentialRandomAITargetController : public KelRandomAITargetController {
    ENGINE_TYPE(KelSequentialRandomAITargetController, KelRandomAITargetController)
public:
    /// Made when the component is added; its settings come from the scene file.
    KelSequentialRandomAITargetController() = default;

protected:
    engine::Transform* WhenSetNewRandomTarget() override;
};
