/*
 * Binds handles to a game object through an ObservableDestroyTrigger, found or added by
 * TriggerOf(), which gives null for a missing or dying owner. Callers treat that null as an owner
 * already gone: the handle is disposed at once, or the stream gives its value and completes on
 * subscription.
 */
#include "engine/reactive/LifetimeBinding.h"

#include "engine/reactive/ObservableDestroyTrigger.h"
#include "engine/scene/GameObject.h"

namespace engine {
namespace {

ObservableDestroyTrigger* TriggerOf(GameObject* go) {
    if (go == nullptr || go->IsDestroying())
        return nullptr;
    if (auto* trigger = go->GetComponent<ObservableDestroyTrigger>())
        return trigger;
    return go->AddComponent<ObservableDestroyTrigger>();
}

}  // namespace

Disposable AddTo(const Disposable& handle, const Ref<GameObject>& owner) {
    ObservableDestroyTrigger* trigger = TriggerOf(owner.Get());
    if (trigger == nullptr || trigger->IsTornDown()) {
        handle.Dispose();
        return handle;
    }
    trigger->Bind(handle);
    return handle;
}

// The binding follows the component's object, so removing only the component later does not
// dispose the handle.
Disposable AddTo(const Disposable& handle, const Ref<Component>& owner) {
    Component* c = owner.Get();
    if (c == nullptr || c->IsDestroying()) {
        handle.Dispose();
        return handle;
    }
    return AddTo(handle, Ref<GameObject>(c->GetGameObject()));
}

Observable<Unit> OnDestroyAsObservable(const Ref<GameObject>& owner) {
    ObservableDestroyTrigger* trigger = TriggerOf(owner.Get());
    if (trigger == nullptr)
        return Observable<Unit>::Return(Unit{});
    return trigger->OnDestroyAsObservable();
}

}  // namespace engine
