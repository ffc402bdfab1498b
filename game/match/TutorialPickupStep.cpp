/*
 * Asks the player's thrower each time, so a missing player or thrower simply means not done.
 */
#include "game/match/TutorialPickupStep.h"

#include "game/match/BallThrower.h"

ENGINE_REGISTER(TutorialPickupStep, "game.match") {}

bool TutorialPickupStep::IsDone() {
    BallThrower* thrower = Thrower();
    return thrower != nullptr && thrower->HaveBall();
}
