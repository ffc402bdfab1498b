#pragma once

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

/// Turns its object by Angle() degrees every frame about Axis(), taken in the object's own space. The rate is
/// per frame, not per second: at 60 frames a second the defaults turn 300 degrees a second about the own z axis.
class KelContinuousRotater : public engine::Component {
    ENGINE_TYPE(KelContinuousRotater, engine::Component)
public:
    /// Made when the component is added; its settings come from the scene file.
    KelContinuousRotater() = default;

    /// Degrees turned every frame.
    float Angle() const { return angle; }
    /// Sets the degrees turned every frame.
    void SetAngle(float value) { angle = value; }
    /// The axis in the object's own space.
    engine::Vector3 Axis() const { return axis; }
    /// Sets the axis (in the object's own space).
    void SetAxis(const engine::Vector3& value) { axis = value; }

protected:
    void Update() override;

private:
    float angle = 5.0f;
    engine::Vector3 axis = engine::Vector3::Forward();
};
