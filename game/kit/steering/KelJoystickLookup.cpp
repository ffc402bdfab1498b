/*
 * Answers from the field while its joystick is alive, and otherwise searches the loaded scenes
 * once and remembers having done so.
 */
#include "game/kit/steering/KelJoystickLookup.h"

#include "engine/core/Log.h"
#include "engine/scene/Objects.h"

engine::Joystick* KelJoystickLookup::Resolve(engine::Ref<engine::Joystick>& field, const engine::Object& owner) {
    if (engine::Joystick* joystick = field.Get()) {
        searched = false;  // a later loss searches again
        return joystick;
    }
    if (searched)
        return nullptr;
    // Set before the result is known, so an empty search also counts and later calls return null
    // at once.
    searched = true;
    field = engine::FindObjectOfType<engine::Joystick>();
    if (!field)
        engine::Log::Warning(owner.Name() + ": no on-screen joystick in the loaded scenes; it reads no input", &owner);
    return field.Get();
}
