#pragma once

#include "game/match/TutorialStepHandler.h"

/// The tutorial step "touch a ball to pick it up": done while the player holds a ball.
class TutorialPickupStep : public TutorialStepHandler {
    ENGINE_TYPE(TutorialPickupStep, TutorialStepHandler)
protected:
    bool IsDone() override;
};
