#pragma once

#include "engine/scene/Component.h"
#include "game/kit/loaders/IKelSceneLoader.h"

/// A scene component that loads a scene when asked (by a button, an invoker, or code); see the by-index and
/// by-name loaders.
class KelSceneLoaderBase : public engine::Component, public virtual IKelSceneLoader {
    ENGINE_TYPE(KelSceneLoaderBase, engine::Component)
public:
    /// How the scene is loaded.
    engine::LoadSceneMode Mode() const override { return mode; }
    /// Sets how the scene is loaded.
    void SetMode(engine::LoadSceneMode value) override { mode = value; }

protected:
    KelSceneLoaderBase() = default;

private:
    engine::LoadSceneMode mode = engine::LoadSceneMode::Single;
};
