#include "game/kit/character/VexCharacterInputController.h"

ENGINE_REGISTER(VexCharacterInputController, "game.kit") {
    Field("joystick", &VexCharacterInputController::joystick);
}

engine::Joystick* VexCharacterInputController::Joystick() {
    return lookup.Resolve(joystick, *this);
}

// A joystick reading overwrites the stored value, so a value written by a script lasts only while
// there is no joystick. If the joystick goes away, the last reading remains until something is
// written.
float VexCharacterInputController::HorizontalAxisValue() {
    if (engine::Joystick* stick = Joystick())
        horizontalAxisValue = stick->Horizontal();
    return horizontalAxisValue;
}

float VexCharacterInputController::VerticalAxisValue() {
    if (engine::Joystick* stick = Joystick())
        verticalAxisValue = stick->Vertical();
    return verticalAxisValue;
}
