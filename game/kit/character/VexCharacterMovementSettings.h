#pragma once

#include "engine/core/Object.h"
#include "engine/reflect/Reflect.h"
#include "game/kit/steering/VexSteerMode.h"

/// How a kit character runs and turns (a settings asset under Resources/Settings).
class VexCharacterMovementSettings : public engine::Object {
    ENGINE_ROOT_TYPE(VexCharacterMovementSettings)
public:
    /// How the input's axes are applied.
    virtual VexSteerMode SteerMode() const { return steerMode; }
    /// Forward speed in world units per second.
    virtual float Speed() const { return speed; }
    /// The value written to the move-speed parameter while moving.
    virtual float AnimationSpeed() const { return animationSpeed; }
    /// Turning speed in degrees per second per unit of axis.
    virtual float RotationSpeed() const { return rotationSpeed; }

private:
    VexSteerMode steerMode = VexSteerMode::Horizontal;
    float speed = 7.0f;
    float animationSpeed = 2.5f;
    float rotationSpeed = 100.0f;
};
