#pragma once

#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneRuntime.h"

namespace engine {

class Transform;

/// Makes a copy of `original` (a template or a live object) at the root of the active scene. Creation and
/// enable hooks of the copy's active parts run before this returns; start hooks come later. Null when one of
/// those hooks destroyed the copy at once. Under an object that is being destroyed the copy stays inert.
GameObject* Instantiate(const GameObject* original);
/// A copy under `parent`; keeps the template's world pose when `worldPositionStays`, else its local pose.
GameObject* Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays = false);
/// A copy at a world position and rotation, optionally under `parent`.
GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
/// Copies the object of `original` and returns the copy's component of the same type.
template <class T>
T* Instantiate(const T* original, Transform* parent = nullptr, bool worldPositionStays = false) {
    if (original == nullptr)
        return nullptr;
    GameObject* copy = Instantiate(original->GetGameObject(), parent, worldPositionStays);
    return copy != nullptr ? copy->template GetComponent<T>() : nullptr;
}

namespace detail {
/// Copies `original` into `scene` (under `parent` when given) without bringing the copy to life; with
/// `asTemplate` the copy is a template itself. The asset loader builds scenes and prefabs with it.
GameObject* CloneTree(const GameObject* original, Scene scene, Transform* parent, bool asTemplate);
}  // namespace detail

/// Destroys an object (with its subtree) or a component at the next destroy flush, or `delay` scaled
/// seconds later. The disable hooks run at once; the object counts as missing after the flush. Templates and
/// transforms are refused with an error, with or without a delay (and checked again when the delay is over).
void Destroy(Object* target, float delay = 0);
/// Destroys at once: disable and teardown hooks run before this returns. Legal inside any hook, on anything:
/// the walks under way skip what is gone and miss nothing that is left.
void DestroyImmediate(Object* target);

/// One live-object component of type T from any loaded scene (disabled components included), or null.
template <class T>
T* FindObjectOfType() {
    T* found = nullptr;
    SceneRuntime::Get().ForEachActiveComponent([&](Component* c) {
        if (found == nullptr)
            found = GameObject::As<T>(c);
        return found == nullptr;
    });
    return found;
}

/// Every live-object component of type T in the loaded scenes.
template <class T>
std::vector<T*> FindObjectsOfType() {
    std::vector<T*> out;
    SceneRuntime::Get().ForEachActiveComponent([&](Component* c) {
        if (T* t = GameObject::As<T>(c))
            out.push_back(t);
        return true;
    });
    return out;
}

/// Every object of type T known to the runtime: loaded scenes (inactive included) and templates.
template <class T>
std::vector<T*> FindObjectsOfTypeAll() {
    std::vector<T*> out;
    if constexpr (std::is_base_of_v<Component, T>) {
        // Only components can be one: they are told by their type record, not by a cast of every object.
        SceneRuntime::Get().ForEachComponentEverywhere([&](Component* c) {
            if (T* t = GameObject::As<T>(c))
                out.push_back(t);
        });
    } else {
        SceneRuntime::Get().ForEachObjectEverywhere([&](Object* o) {
            if (T* t = dynamic_cast<T*>(o))
                out.push_back(t);
        });
    }
    return out;
}

}  // namespace engine
