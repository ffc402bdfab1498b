/*
 * Gives other code one place to reach a character's three controllers, each resolved on request
 * and then kept in its field. Each has its own lookup, so a missing one warns separately and does
 * not hold back the others.
 */
#include "game/kit/character/VexCharacterController.h"

ENGINE_REGISTER(VexCharacterController, "game.kit") {
    Field("animationController", &VexCharacterController::animationController);
    Field("inputController", &VexCharacterController::inputController);
    Field("movementController", &VexCharacterController::movementController);
}

IVexCharacterAnimationController* VexCharacterController::AnimationController() {
    return animationLookup.Resolve(animationController, *this, "character animation controller");
}

IVexCharacterInputController* VexCharacterController::InputController() {
    return inputLookup.Resolve(inputController, *this, "character input controller");
}

IVexCharacterMovementController* VexCharacterController::MovementController() {
    return movementLookup.Resolve(movementController, *this, "character movement controller");
}

// Hashing at start spares the first animation call that work.
void VexCharacterController::Start() {
    if (IVexCharacterAnimationController* animation = AnimationController())
        animation->Initialize();
}
