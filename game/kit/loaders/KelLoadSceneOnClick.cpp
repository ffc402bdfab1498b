/*
 * Ties a button's click event to a scene loader for as long as the component is enabled. OnEnable
 * fills empty references from its own object and subscribes, HandleClick passes each click on to
 * the loader, and OnDisable removes the subscription.
 */
#include "game/kit/loaders/KelLoadSceneOnClick.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"

ENGINE_REGISTER(KelLoadSceneOnClick, "game.kit") {
    Field("button", &KelLoadSceneOnClick::button);
    Field("sceneLoader", &KelLoadSceneOnClick::sceneLoader);
}

void KelLoadSceneOnClick::OnEnable() {
    if (!button)
        button = GetGameObject()->GetComponent<engine::Button>();
    if (!sceneLoader)
        sceneLoader = GetGameObject()->GetComponent<KelSceneLoaderBase>();
    engine::Button* target = button.Get();
    if (target == nullptr || !sceneLoader) {
        if (!warned)
            engine::Log::Warning("The scene button on '" + GetGameObject()->Name() + "' has no " +
                                     (target == nullptr ? "button" : "scene loader") + ".",
                                 this);
        warned = true;
        return;
    }
    // Remembers the button that was really subscribed to, so OnDisable removes the handler from it
    // even if `button` has changed since.
    listened = target;
    clickHandler = target->OnClick().Add([this] { HandleClick(); });
}

void KelLoadSceneOnClick::OnDisable() {
    if (engine::Button* target = listened.Get())
        target->OnClick().Remove(clickHandler);
    listened = nullptr;
    clickHandler = 0;
}

void KelLoadSceneOnClick::HandleClick() {
    if (KelSceneLoaderBase* loader = sceneLoader.Get())
        loader->Load();
}
