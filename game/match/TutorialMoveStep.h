#pragma once

#include "engine/math/Vector3.h"
#include "game/match/TutorialStepHandler.h"

/// The tutorial step "drag to move": done once the player has run `distance` units from where the step began.
class TutorialMoveStep : public TutorialStepHandler {
    ENGINE_TYPE(TutorialMoveStep, TutorialStepHandler)
protected:
    void Begin() override;
    bool IsDone() override;

private:
    float distance = 1.5f;
    engine::Vector3 start;
};
