#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "game/kit/character/IVexCharacterAnimationController.h"
#include "game/kit/character/IVexCharacterInputController.h"
#include "game/kit/character/IVexCharacterMovementController.h"
#include "game/kit/character/KelCollaboratorLookup.h"
#include "game/kit/character/VexCharacterMovementSettings.h"

/// Runs a kit character forward and turns it like a car: every Move runs it along its own forward axis at
/// the settings' speed (scaled, and reversed when negative, by a non-zero vertical value) and turns it about
/// its own up axis by the horizontal value times the rotation speed. A dead character does not move.
///
/// Collaborators not set in the file are found on the object or below it; without one (or without settings)
/// it warns once and does nothing.
class VexCharacterMovementController : public engine::Component, public IVexCharacterMovementController {
    ENGINE_TYPE(VexCharacterMovementController, engine::Component)
public:
    IVexCharacterAnimationController* AnimationController() override;
    void SetAnimationController(IVexCharacterAnimationController* value) override { animationController = value; }
    IVexCharacterInputController* InputController() override;
    void SetInputController(IVexCharacterInputController* value) override { inputController = value; }
    VexCharacterMovementSettings* Settings() override;
    void SetSettings(VexCharacterMovementSettings* value) override { settings = value; }
    void Move() override;
    void Move(float horizontalAxisValue) override;
    void Move(float horizontalAxisValue, float verticalAxisValue) override;

private:
    engine::Ref<VexCharacterMovementSettings> settings;
    engine::Ref<IVexCharacterAnimationController> animationController;
    engine::Ref<IVexCharacterInputController> inputController;
    KelCollaboratorLookup<IVexCharacterAnimationController> animationLookup;
    KelCollaboratorLookup<IVexCharacterInputController> inputLookup;
    bool settingsWarned = false;
};
