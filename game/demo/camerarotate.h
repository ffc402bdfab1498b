#pragma once

#include "engine/scene/Component.h"

/// Turns a camera rig about its own vertical axis at 90 degrees per second: A and a rightward "Mouse X" turn
/// it one way, D and a leftward "Mouse X" the other; each source adds its own share.
class camerarotate : public engine::Component {
    ENGINE_TYPE(camerarotate, engine::Component)
public:
    /// The turning speed, degrees per second.
    static constexpr float kDegreesPerSecond = 90.0f;

protected:
    /// Turns by this frame's keys and pointer movement.
    void Update() override;
};
