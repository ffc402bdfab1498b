#pragma once

#include "engine/core/Ref.h"
#include "engine/reactive/Disposable.h"
#include "engine/reactive/Observable.h"
#include "engine/reactive/Unit.h"

namespace engine {

class Component;
class GameObject;

/// Ties `handle` to `owner`'s life: it is disposed when the object is torn down, or, when the object never came
/// to life, when it is removed at the destroy flush. A missing owner disposes the handle at once. Returns the
/// handle for chaining. Adds an ObservableDestroyTrigger to the object the first time.
Disposable AddTo(const Disposable& handle, const Ref<GameObject>& owner);
/// AddTo() of the component's object.
Disposable AddTo(const Disposable& handle, const Ref<Component>& owner);
/// A stream that gives one value and completes when `owner` is torn down; at once when it is already gone.
Observable<Unit> OnDestroyAsObservable(const Ref<GameObject>& owner);

}  // namespace engine
