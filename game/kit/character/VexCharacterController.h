#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "game/kit/character/IVexCharacterAnimationController.h"
#include "game/kit/character/IVexCharacterController.h"
#include "game/kit/character/IVexCharacterInputController.h"
#include "game/kit/character/IVexCharacterMovementController.h"
#include "game/kit/character/KelCollaboratorLookup.h"

/// The root of a kit character: finds its animation, input and movement controllers (on its object or
/// below it, when not set in the file) and initialises the animation parameters at start.
class VexCharacterController : public engine::Component, public IVexCharacterController {
    ENGINE_TYPE(VexCharacterController, engine::Component)
public:
    IVexCharacterAnimationController* AnimationController() override;
    void SetAnimationController(IVexCharacterAnimationController* value) override { animationController = value; }
    IVexCharacterInputController* InputController() override;
    void SetInputController(IVexCharacterInputController* value) override { inputController = value; }
    IVexCharacterMovementController* MovementController() override;
    void SetMovementController(IVexCharacterMovementController* value) override { movementController = value; }

protected:
    /// Initialises the animation controller's parameter hashes.
    void Start() override;

private:
    engine::Ref<IVexCharacterAnimationController> animationController;
    engine::Ref<IVexCharacterInputController> inputController;
    engine::Ref<IVexCharacterMovementController> movementController;
    KelCollaboratorLookup<IVexCharacterAnimationController> animationLookup;
    KelCollaboratorLookup<IVexCharacterInputController> inputLookup;
    KelCollaboratorLookup<IVexCharacterMovementController> movementLookup;
};
