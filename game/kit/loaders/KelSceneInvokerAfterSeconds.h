#pragma once

#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "game/kit/loaders/KelSceneLoaderBase.h"

/// Calls Load() on a scene loader some seconds of game time after its creation or its start (as set).
///
/// An invoker loads at most once: with both start flags set the load still happens once, after the delay counted
/// from creation. A delay of 0 or less loads within the step that started it; a paused game (time scale 0) holds a
/// positive delay. Destroying or deactivating the invoker before the delay ends cancels the load. Without a scene
/// loader it warns and does nothing.
class KelSceneInvokerAfterSeconds : public engine::Component {
    ENGINE_TYPE(KelSceneInvokerAfterSeconds, engine::Component)
public:
    /// Made when the component is added; its settings come from the scene file.
    KelSceneInvokerAfterSeconds() = default;

    /// The loader it triggers, or null.
    KelSceneLoaderBase* SceneLoader() const { return sceneLoader.Get(); }
    /// Sets the loader it triggers.
    void SetSceneLoader(KelSceneLoaderBase* loader) { sceneLoader = loader; }
    /// Seconds of game time before the load.
    float Seconds() const { return seconds; }
    /// Sets the delay (read when the delayed load starts).
    void SetSeconds(float value) { seconds = value; }

protected:
    void OnCreate() override;
    void Start() override;

private:
    void StartDelayedLoad();
    engine::Routine LoadAfterDelay(float delay);
    void LoadNow();

    bool initializeOnCreation = false;
    bool initializeOnStart = true;
    engine::Ref<KelSceneLoaderBase> sceneLoader;
    float seconds = 2.0f;
    bool delayedLoadStarted = false;
};
