#pragma once

#include "game/match/TutorialStepHandler.h"

/// The tutorial step "lift to throw": done once the player's own ball has left its hand.
class TutorialThrowStep : public TutorialStepHandler {
    ENGINE_TYPE(TutorialThrowStep, TutorialStepHandler)
protected:
    bool IsDone() override;
};
