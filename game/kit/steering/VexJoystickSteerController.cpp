/*
 * Passes the joystick's two readings to the inherited two-axis Steer, fetching the joystick
 * through the virtual accessor on each call.
 */
#include "game/kit/steering/VexJoystickSteerController.h"

ENGINE_REGISTER(VexJoystickSteerController, "game.kit") {
    Field("joystick", &VexJoystickSteerController::joystick);
}

engine::Joystick* VexJoystickSteerController::Joystick() {
    return lookup.Resolve(joystick, *this);
}

void VexJoystickSteerController::Steer() {
    if (engine::Joystick* stick = Joystick())
        Steer(stick->Horizontal(), stick->Vertical());
}
