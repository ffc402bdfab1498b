/*
 * Done needs both a ball known to the thrower and empty hands, so having no ball at all is not
 * enough.
 */
#include "game/match/TutorialThrowStep.h"

#include "game/match/BallThrower.h"

ENGINE_REGISTER(TutorialThrowStep, "game.match") {}

bool TutorialThrowStep::IsDone() {
    BallThrower* thrower = Thrower();
    return thrower != nullptr && thrower->Ball() != nullptr && !thrower->HaveBall();
}
