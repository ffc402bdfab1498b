#pragma once

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

/// Keeps an always-running demo character on its floor: once it leaves the square of `halfSize` around
/// `center` it is put back on the edge and turned to face the centre.
class DemoFence : public engine::Component {
    ENGINE_TYPE(DemoFence, engine::Component)

protected:
    /// Puts the object back inside the square.
    void LateUpdate() override;

private:
    engine::Vector3 center;
    float halfSize = 10.0f;
};
