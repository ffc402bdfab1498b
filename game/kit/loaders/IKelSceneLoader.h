#pragma once

#include "engine/scene/SceneManager.h"

/// Something that loads one scene it was set up with.
class IKelSceneLoader {
public:
    virtual ~IKelSceneLoader() = default;

    /// How the scene is loaded (single replaces every loaded scene, additive adds it).
    virtual engine::LoadSceneMode Mode() const = 0;
    /// Sets how the scene is loaded.
    virtual void SetMode(engine::LoadSceneMode value) = 0;
    /// Loads the scene it was set up with, in Mode().
    virtual void Load() = 0;
};
