#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/Joystick.h"
#include "game/kit/character/IVexCharacterInputController.h"
#include "game/kit/steering/KelJoystickLookup.h"

/// A kit character's input from an on-screen joystick (set in the file, or the first one in the loaded
/// scenes). Reading an axis reads the joystick and stores the value; writing only stores it. Without a
/// joystick (one warning) the axes read the stored values, so a script can drive the character by writing them.
class VexCharacterInputController : public engine::Component, public IVexCharacterInputController {
    ENGINE_TYPE(VexCharacterInputController, engine::Component)
public:
    float HorizontalAxisValue() override;
    void SetHorizontalAxisValue(float value) override { horizontalAxisValue = value; }
    float VerticalAxisValue() override;
    void SetVerticalAxisValue(float value) override { verticalAxisValue = value; }

protected:
    /// The joystick read, or null when the scene has none.
    virtual engine::Joystick* Joystick();
    /// Sets the joystick read.
    virtual void SetJoystick(engine::Joystick* value) { joystick = value; }

private:
    engine::Ref<engine::Joystick> joystick;
    float horizontalAxisValue = 0.0f;
    float verticalAxisValue = 0.0f;
    KelJoystickLookup lookup;
};
