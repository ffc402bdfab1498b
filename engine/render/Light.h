#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace engine {

/// The scene's directional light (the sun): it shines along its object's forward axis. The first live light
/// lights the scene; without one the renderer uses a soft default from above.
class Light final : public Component {
    ENGINE_TYPE(Light, Component)
public:
    ~Light() override;

    /// Colour of the light.
    Color color = Color(1.0f, 0.96f, 0.9f, 1.0f);
    /// Brightness multiplier of the colour.
    float intensity = 0.8f;

    /// The light that lights the scene: the first live one, or null.
    static Light* Main();
    /// The direction the light travels in world space (its object's forward axis).
    Vector3 Direction() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
