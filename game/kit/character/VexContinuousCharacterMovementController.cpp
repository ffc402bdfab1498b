/*
 * Calls the inherited Move() from Update(), so no other caller is needed.
 */
#include "game/kit/character/VexContinuousCharacterMovementController.h"

ENGINE_REGISTER(VexContinuousCharacterMovementController, "game.kit") {}

void VexContinuousCharacterMovementController::Update() {
    Move();
}
