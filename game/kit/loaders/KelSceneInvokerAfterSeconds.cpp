/*
 * Triggers a scene loader once after a delay. OnCreate and Start both lead to StartDelayedLoad,
 * whose flag lets only the first call through; from there LoadNow runs either directly or at the
 * end of the LoadAfterDelay routine.
 */
#include "game/kit/loaders/KelSceneInvokerAfterSeconds.h"

#include "engine/core/Log.h"
#include "engine/routine/Wait.h"
#include "engine/scene/GameObject.h"

ENGINE_REGISTER(KelSceneInvokerAfterSeconds, "game.kit") {
    Field("initializeOnCreation", &KelSceneInvokerAfterSeconds::initializeOnCreation);
    Field("initializeOnStart", &KelSceneInvokerAfterSeconds::initializeOnStart);
    Field("sceneLoader", &KelSceneInvokerAfterSeconds::sceneLoader);
    Field("seconds", &KelSceneInvokerAfterSeconds::seconds);
}

void KelSceneInvokerAfterSeconds::OnCreate() {
    if (initializeOnCreation)
        StartDelayedLoad();
}

void KelSceneInvokerAfterSeconds::Start() {
    if (initializeOnStart)
        StartDelayedLoad();
}

void KelSceneInvokerAfterSeconds::StartDelayedLoad() {
    // One load per invoker: a second delayed load would load the scene again in the same frame, building a copy
    // that is torn down before it ever starts.
    if (delayedLoadStarted)
        return;
    // Set before the loader check, so a call that finds no loader still uses up the one attempt
    // and a later call does not warn again.
    delayedLoadStarted = true;
    if (!sceneLoader) {
        engine::Log::Warning("The scene invoker on '" + GetGameObject()->Name() + "' has no scene loader to call.",
                             this);
        return;
    }
    if (seconds > 0.0f)
        engine::StartRoutine(this, LoadAfterDelay(seconds));
    else
        LoadNow();
}

engine::Routine KelSceneInvokerAfterSeconds::LoadAfterDelay(float delay) {
    co_await engine::WaitForSeconds(delay);
    LoadNow();
}

void KelSceneInvokerAfterSeconds::LoadNow() {
    // Looked up again here because the reference can become empty while the routine waits.
    if (KelSceneLoaderBase* loader = sceneLoader.Get()) {
        loader->Load();
        return;
    }
    engine::Log::Warning(
        "The scene invoker on '" + GetGameObject()->Name() + "' lost its scene loader before the load.", this);
}
