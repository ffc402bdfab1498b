#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"

/// Finds the on-screen joystick a kit component reads when none was set in its file: the first one in the
/// loaded scenes. A component without any joystick is told once, and then reads nothing.
class KelJoystickLookup {
public:
    /// `field` when it is set and alive; otherwise the first joystick found (stored in `field`). The search runs
    /// again only after a joystick that was there is gone, so a scene without one costs one search and one
    /// warning naming `owner`, not one of each per frame.
    engine::Joystick* Resolve(engine::Ref<engine::Joystick>& field, const engine::Object& owner);

private:
    bool searched = false;
};
