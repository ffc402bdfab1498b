#pragma once

#include "engine/scene/Component.h"
#include "game/kit/steering/VexSteerMode.h"

/// Moves and turns its own transform from a horizontal and a vertical axis value, once per call of Steer
/// (it has no frame step of its own: a script calls Steer every frame).
///
/// - AllDirections: the axes are a world direction (h, 0, v); the object faces it (when rotatable) and
///   moves along it at CurrentSpeed.
/// - Horizontal: the object always runs forward at CurrentSpeed; the horizontal axis turns it at RotateSpeed
///   degrees per second (or, when not rotatable, slides it sideways). A moving first touch overrides the
///   given horizontal value for that frame.
/// - Vertical: nothing happens.
///
/// Axis values are limited to -1..1; a value that is not a number reads as 0.
class VexSteerController : public engine::Component {
    ENGINE_TYPE(VexSteerController, engine::Component)
public:
    /// Whether steering also turns the object.
    virtual bool IsRotatable() const { return isRotatable; }
    /// Sets whether steering turns the object.
    virtual void SetIsRotatable(bool value) { isRotatable = value; }
    /// Movement speed in world units per second.
    virtual float CurrentSpeed() const { return currentSpeed; }
    /// Sets the movement speed.
    virtual void SetCurrentSpeed(float value) { currentSpeed = value; }
    /// Turning speed in Horizontal mode, degrees per second per unit of axis.
    virtual float RotateSpeed() const { return rotateSpeed; }
    /// Sets the turning speed.
    virtual void SetRotateSpeed(float value) { rotateSpeed = value; }
    /// How the axes are applied.
    virtual VexSteerMode SteerMode() const { return steerMode; }
    /// Sets how the axes are applied.
    virtual void SetSteerMode(VexSteerMode value) { steerMode = value; }

    /// One frame of steering from the two axis values (each -1..1).
    virtual void Steer(float horizontalAxisValue, float verticalAxisValue);

protected:
    /// AllDirections steering: face and move along the world direction (h, 0, v).
    virtual void OnSteerAllDirections(float horizontalAxisValue, float verticalAxisValue);
    /// Horizontal steering: run forward, turning (or sliding) by the axis.
    virtual void OnSteerHorizontal(float horizontalAxisValue);

    /// `value` limited to -1..1, with NaN read as 0.
    static float SafeAxis(float value);

private:
    VexSteerMode steerMode = VexSteerMode::AllDirections;
    float currentSpeed = 0.0f;
    bool isRotatable = true;
    float rotateSpeed = 0.0f;
};
