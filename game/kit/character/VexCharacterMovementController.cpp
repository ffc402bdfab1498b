/*
 * Moves a character one frame at a time. Move() picks the axes by steer mode and hands them to the
 * two-axis overload, where the whole step is done: check for death, clean the axes, write the
 * animation speed, then translate and rotate.
 */
#include "game/kit/character/VexCharacterMovementController.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

ENGINE_REGISTER(VexCharacterMovementController, "game.kit") {
    Field("settings", &VexCharacterMovementController::settings);
    Field("animationController", &VexCharacterMovementController::animationController);
    Field("inputController", &VexCharacterMovementController::inputController);
}

namespace {
// Limits an axis to -1..1, so 1.7 becomes 1, and turns NaN into 0 so that it cannot spread into
// the transform.
float SafeAxis(float value) {
    return std::isnan(value) ? 0.0f : engine::Mathf::Clamp(value, -1.0f, 1.0f);
}
}  // namespace

IVexCharacterAnimationController* VexCharacterMovementController::AnimationController() {
    return animationLookup.Resolve(animationController, *this, "character animation controller");
}

IVexCharacterInputController* VexCharacterMovementController::InputController() {
    return inputLookup.Resolve(inputController, *this, "character input controller");
}

VexCharacterMovementSettings* VexCharacterMovementController::Settings() {
    VexCharacterMovementSettings* found = settings.Get();
    if (found == nullptr && !settingsWarned) {
        settingsWarned = true;
        engine::Log::Warning(Name() + ": VexCharacterMovementController has no settings; it does not move", this);
    }
    return found;
}

void VexCharacterMovementController::Move() {
    VexCharacterMovementSettings* current = Settings();
    IVexCharacterInputController* input = InputController();
    if (current == nullptr || input == nullptr)
        return;
    switch (current->SteerMode()) {
        case VexSteerMode::Horizontal:
            Move(input->HorizontalAxisValue());
            break;
        case VexSteerMode::AllDirections: {
            // Read into a local first because C++ leaves the order of argument evaluation open;
            // this way horizontal is read before vertical.
            const float h = input->HorizontalAxisValue();
            Move(h, input->VerticalAxisValue());
            break;
        }
        case VexSteerMode::Vertical:
            break;
    }
}

void VexCharacterMovementController::Move(float horizontalAxisValue) {
    // A vertical value of 0 means full speed forward, not standing still.
    Move(horizontalAxisValue, 0.0f);
}

void VexCharacterMovementController::Move(float horizontalAxisValue, float verticalAxisValue) {
    VexCharacterMovementSettings* current = Settings();
    // Needed even for plain movement, since it holds the death flag.
    IVexCharacterAnimationController* animation = AnimationController();
    if (current == nullptr || animation == nullptr || animation->IsDeath())
        return;
    const float h = SafeAxis(horizontalAxisValue);
    const float v = SafeAxis(verticalAxisValue);
    // The same value is written whatever the axes are, also when running backwards.
    animation->Move(current->AnimationSpeed());
    const float dt = engine::Time::DeltaTime();
    // With speed 7 and a frame of 0.02 s, a vertical value of 0 gives 0.14 units forward, 0.5
    // gives 0.07 and -1 gives 0.14 backwards.
    const float forward = v == 0.0f ? 1.0f : v;
    engine::Transform* transform = GetTransform();
    transform->Translate(engine::Vector3::Forward() * (forward * current->Speed() * dt), engine::Space::Self);
    // Turning comes after the step, so this frame still moves along the old heading. At 100
    // degrees per second, an axis of 0.5 over 0.02 s turns 1 degree.
    transform->Rotate(engine::Vector3::Up(), current->RotationSpeed() * h * dt, engine::Space::Self);
}
