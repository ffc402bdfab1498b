#pragma once

#include "engine/scene/Component.h"

/// Rolls its object about its own forward direction at Speed() degrees a second of game time (a projected blob
/// light or shadow that turns slowly where it shines).
class KelContinuousBlobLightProjector : public engine::Component {
    ENGINE_TYPE(KelContinuousBlobLightProjector, engine::Component)
public:
    /// Made when the component is added; its settings come from the scene file.
    KelContinuousBlobLightProjector() = default;

    /// Degrees a second.
    virtual float Speed() const { return speed; }
    /// Sets the degrees a second.
    virtual void SetSpeed(float value) { speed = value; }

protected:
    void Update() override;

private:
    float speed = 10.0f;
};
