#pragma once

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

/// Spins its object about the world's vertical axis at 100 degrees per second, keeping the other two angles
/// it had at start. The yaw wraps at 360, so a display piece left turning for hours keeps its precision.
class Rotate : public engine::Component {
    ENGINE_TYPE(Rotate, engine::Component)
public:
    /// The spin speed, degrees per second.
    static constexpr float kDegreesPerSecond = 100.0f;

    /// The Euler angles set this frame.
    engine::Vector3 Angle() const { return angle; }

protected:
    /// Takes the starting angles.
    void Start() override;
    /// Turns by this frame's share.
    void Update() override;

private:
    engine::Vector3 angle;
};
