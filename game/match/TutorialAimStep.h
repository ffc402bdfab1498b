#pragma once

#include "game/match/TutorialStepHandler.h"

/// The tutorial step "pull back to aim": done once the player, holding a ball, has kept the finger pulled at least
/// `minPull` of full deflection for `seconds` in all, or has already thrown (aiming and throwing quicker than the
/// step could ask).
class TutorialAimStep : public TutorialStepHandler {
    ENGINE_TYPE(TutorialAimStep, TutorialStepHandler)
protected:
    void Begin() override;
    bool IsDone() override;

private:
    float seconds = 0.25f;
    float minPull = 0.3f;
    float aimed = 0.0f;
    int lastFrame = -1;
};
