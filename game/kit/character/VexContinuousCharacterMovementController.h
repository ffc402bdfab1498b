#pragma once

#include "game/kit/character/VexCharacterMovementController.h"

/// A movement controller that moves its character from the input every frame.
class VexContinuousCharacterMovementController : public VexCharacterMovementController {
    ENGINE_TYPE(VexContinuousCharacterMovementController, VexCharacterMovementController)

protected:
    /// Moves from the input.
    void Update() override;
};
