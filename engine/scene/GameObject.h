#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/scene/Message.h"
#include "engine/scene/Scene.h"

namespace engine {

class Transform;

/// A node of a scene: a name, a tag, a layer, an active-self flag, a transform and a list of components.
///
/// Scene objects are owned by their scene (roots) or their parent; templates loaded from prefab files are
/// owned by the resource cache and never come to life. Destroying an object destroys its descendants.
class GameObject final : public Object {
    ENGINE_ROOT_TYPE(GameObject)
public:
    /// Makes an active object at the root of the active scene, with a transform at the origin.
    static GameObject* Create(std::string name = "GameObject");
    /// Makes an active object at the root of `scene` (while a scene is being loaded, it comes to life with it).
    static GameObject* CreateIn(Scene scene, std::string name = "GameObject");
    /// Makes a template object: it belongs to no scene, never comes to life, and is what Instantiate copies.
    static GameObject* CreateTemplate(std::string name);
    ~GameObject() override;

    /// The transform (always present).
    Transform* GetTransform() const { return transform; }
    /// The scene the object belongs to (invalid for templates).
    Scene GetScene() const { return scene; }

    /// The tag ("Untagged" by default).
    const std::string& Tag() const { return tag; }
    /// Sets the tag; an undeclared tag is reported and ignored.
    void SetTag(std::string value);
    /// True when the tag is `value`.
    bool CompareTag(std::string_view value) const { return tag == value; }
    /// The physics layer, 0..31.
    int Layer() const { return layer; }
    /// Sets the physics layer (0..31).
    void SetLayer(int value);

    /// The object's own active flag.
    bool ActiveSelf() const { return activeSelf; }
    /// True when the object and all its ancestors are active (never for templates).
    bool ActiveInHierarchy() const { return activeInHierarchy; }
    /// Sets the object's own active flag; hooks run at once for every affected component.
    void SetActive(bool value);
    /// Counts how often the object left the active hierarchy (routines end when it changes).
    std::uint32_t DeactivationCount() const { return deactivations; }
    /// True for templates loaded from files, which never come to life.
    bool IsTemplate() const { return isTemplate; }
    /// True once destroy was requested.
    bool IsDestroying() const { return destroyRequested; }

    /// Adds a component of type T; its creation and enable hooks run at once when the object is active (null
    /// when they destroyed it at once).
    template <class T>
    T* AddComponent() {
        return static_cast<T*>(AddComponent(T::StaticType()));
    }
    /// Adds a component of a registered type; null (and an error) for abstract or unknown types.
    Component* AddComponent(const TypeInfo& type);
    /// The first component of type T (components of inactive objects included), or null.
    template <class T>
    T* GetComponent() const {
        for (Component* c : components) {
            if (T* t = As<T>(c); t != nullptr && !c->destroyRequested)
                return t;
        }
        return nullptr;
    }
    /// Appends every component of type T to `out`.
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (Component* c : components) {
            if (T* t = As<T>(c); t != nullptr && !c->destroyRequested)
                out.push_back(t);
        }
    }
    /// `c` as a T, or null. Registered component types are told by their type record, which costs a few pointer
    /// compares instead of a dynamic cast; interfaces and unregistered types fall back to the cast.
    template <class T>
    static T* As(Component* c) {
        if constexpr (std::is_base_of_v<Component, T>) {
            if (const TypeInfo* want = ExactTypeOf<T>::value) {
                // Nothing derives from a final class, so only its own type record can name it.
                if constexpr (std::is_final_v<T>)
                    return &c->Type() == want ? static_cast<T*>(c) : nullptr;
                return c->Type().IsA(*want) ? static_cast<T*>(c) : nullptr;
            }
        }
        return dynamic_cast<T*>(c);
    }
    /// The first T on this object or a descendant, depth first; inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    /// Appends every T on this object and its descendants, depth first.
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    /// The first T on this object or an ancestor, nearest first.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    /// The components in attach order (the transform first).
    const std::vector<Component*>& Components() const { return components; }

    /// Calls ReceiveMessage(method, arg) on every component (disabled ones too); true when one handled it.
    bool SendMessage(std::string_view method, const MessageArg& arg = {});

    /// The first active object with this name in any loaded scene, or null. A path "A/B" walks children.
    static GameObject* Find(std::string_view name);
    /// The first active object with this tag, or null.
    static GameObject* FindWithTag(std::string_view tag);
    /// Appends every active object with this tag.
    static void FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out);

private:
    friend class SceneRuntime;
    friend class ObjectCloner;
    friend class Transform;
    friend class SceneManager;
    GameObject(std::string name, Scene scene, bool isTemplate);

    Transform* transform = nullptr;
    std::vector<Component*> components;
    Scene scene;
    std::string tag = "Untagged";
    int layer = 0;
    std::uint32_t deactivations = 0;
    bool activeSelf = true;
    bool activeInHierarchy = false;
    bool isTemplate = false;
    bool destroyRequested = false;
};

/// The first component of type T on the same object, or null.
template <class T>
T* Component::GetComponent() const {
    return gameObject->GetComponent<T>();
}

}  // namespace engine

#include "engine/scene/Transform.h"

namespace engine {

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy && !isTemplate)
        return nullptr;
    if (T* t = GetComponent<T>())
        return t;
    for (int i = 0; i < transform->ChildCount(); ++i) {
        GameObject* child = transform->GetChild(i)->GetGameObject();
        if (!includeInactive && !child->ActiveSelf())
            continue;
        if (T* t = child->GetComponentInChildren<T>(includeInactive))
            return t;
    }
    return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeSelf)
        return;
    GetComponents(out);
    for (int i = 0; i < transform->ChildCount(); ++i) {
        transform->GetChild(i)->GetGameObject()->GetComponentsInChildren(out, includeInactive);
    }
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (Transform* t = transform; t != nullptr; t = t->Parent()) {
        GameObject* go = t->GetGameObject();
        if (!includeInactive && !go->ActiveInHierarchy() && !go->IsTemplate())
            continue;
        if (T* c = go->GetComponent<T>())
            return c;
    }
    return nullptr;
}

}  // namespace engine
