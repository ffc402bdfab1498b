#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Joystick.h"
#include "game/kit/steering/KelJoystickLookup.h"
#include "game/kit/steering/VexSteerController.h"

/// Steering whose two axes come from an on-screen joystick (set in the file, or the first one in the loaded
/// scenes). Without a joystick Steer() does nothing.
class VexJoystickSteerController : public VexSteerController {
    ENGINE_TYPE(VexJoystickSteerController, VexSteerController)
public:
    /// One frame of steering from the joystick's two readings.
    virtual void Steer();
    using VexSteerController::Steer;

protected:
    /// The joystick read, or null when the scene has none.
    virtual engine::Joystick* Joystick();
    /// Sets the joystick read.
    virtual void SetJoystick(engine::Joystick* value) { joystick = value; }

private:
    engine::Ref<engine::Joystick> joystick;
    KelJoystickLookup lookup;
};
