#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace engine {

class MeshFilter;

/// Draws the mesh of the MeshFilter on the same object with its material, lit by the scene's light.
class MeshRenderer final : public Component {
    ENGINE_TYPE(MeshRenderer, Component)
public:
    ~MeshRenderer() override;

    /// The surface: colour, texture, lit or not.
    Material material;

    /// The material, for changing it (a colour tween writes here).
    Material& GetMaterial() { return material; }
    /// The filter on the same object (looked up again when the cached one is gone), or null.
    MeshFilter* Filter();

    /// Every live mesh renderer (order is not meaningful).
    static const std::vector<MeshRenderer*>& All();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class SceneRenderer;
    MeshFilter* filter = nullptr;
    int listIndex = -1;
    // Which device-side mesh slot drew this renderer last (a hint; validated before use).
    int meshSlot = -1;
    int textureSlot = -1;
};

}  // namespace engine
