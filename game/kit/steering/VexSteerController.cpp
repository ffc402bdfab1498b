/*
 * Turns two axis values into one frame of rotation and movement. Steer picks the handler for the
 * current mode and cleans the given axes with SafeAxis, so the handlers themselves do no range
 * check. Both handlers scale by the frame's delta time and turn the transform before moving it.
 */
#include "game/kit/steering/VexSteerController.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "game/kit/input/KelInputUtil.h"

ENGINE_REGISTER(VexSteerController, "game.kit") {
    Field("steerMode", &VexSteerController::steerMode);
    Field("currentSpeed", &VexSteerController::currentSpeed);
    Field("isRotatable", &VexSteerController::isRotatable);
    Field("rotateSpeed", &VexSteerController::rotateSpeed);
}

namespace {
// The touch speed the horizontal mode reads a moving finger with.
constexpr float kTouchSteeringSpeed = 3.0f;
}  // namespace

float VexSteerController::SafeAxis(float value) {
    // Tested first because NaN compares false with both limits and could pass through a clamp.
    if (std::isnan(value))
        return 0.0f;
    return engine::Mathf::Clamp(value, -1.0f, 1.0f);
}

void VexSteerController::Steer(float horizontalAxisValue, float verticalAxisValue) {
    switch (SteerMode()) {
        case VexSteerMode::Horizontal: {
            const float touchAxis = KelInputUtil::GetCrossPlatformHorizontalAxis(kTouchSteeringSpeed);
            // A touch axis of exactly 0 means no override, and only the caller's value goes
            // through SafeAxis.
            OnSteerHorizontal(touchAxis != 0.0f ? touchAxis : SafeAxis(horizontalAxisValue));
            break;
        }
        case VexSteerMode::AllDirections:
            OnSteerAllDirections(SafeAxis(horizontalAxisValue), SafeAxis(verticalAxisValue));
            break;
        case VexSteerMode::Vertical:
            break;
    }
}

void VexSteerController::OnSteerAllDirections(float horizontalAxisValue, float verticalAxisValue) {
    engine::Transform* transform = GetTransform();
    const engine::Vector3 direction =
        engine::Vector3::Right() * horizontalAxisValue + engine::Vector3::Forward() * verticalAxisValue;
    // Looking at its own position keeps the current rotation.
    if (IsRotatable())
        transform->LookAt(transform->Position() + direction, engine::Vector3::Up());
    // The direction is not normalised, so an axis of 0.5 alone moves at half speed. World space is
    // needed because the object may just have turned towards this same direction.
    transform->Translate(direction * (engine::Time::DeltaTime() * CurrentSpeed()), engine::Space::World);
}

void VexSteerController::OnSteerHorizontal(float horizontalAxisValue) {
    engine::Transform* transform = GetTransform();
    const float dt = engine::Time::DeltaTime();
    if (IsRotatable())
        transform->Rotate(engine::Vector3::Up(), dt * horizontalAxisValue * RotateSpeed(), engine::Space::Self);
    // When rotatable, local forward already follows the turn made above. Otherwise an axis of 0.5
    // gives (0.5, 0, 1): with speed 2 and a 0.1 second frame, 0.1 units sideways and 0.2 forward.
    const engine::Vector3 direction =
        IsRotatable() ? engine::Vector3::Forward() : engine::Vector3(horizontalAxisValue, 0.0f, 1.0f);
    transform->Translate(direction * (dt * CurrentSpeed()), engine::Space::Self);
}
