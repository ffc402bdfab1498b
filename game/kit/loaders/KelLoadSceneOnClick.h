#pragma once

#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "game/kit/loaders/KelSceneLoaderBase.h"

namespace engine {
class Button;
}

/// Calls Load() on a scene loader when a button is clicked, while enabled. The button and the loader default to
/// the ones on the same object; when either is missing it warns once and listens to nothing.
class KelLoadSceneOnClick : public engine::Component {
    ENGINE_TYPE(KelLoadSceneOnClick, engine::Component)
public:
    /// Made when the component is added; its settings come from the scene file.
    KelLoadSceneOnClick() = default;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void HandleClick();

    engine::Ref<engine::Button> button;
    engine::Ref<KelSceneLoaderBase> sceneLoader;
    engine::Ref<engine::Button> listened;
    std::uint64_t clickHandler = 0;
    bool warned = false;
};
