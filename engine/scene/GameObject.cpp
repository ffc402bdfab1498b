/*
 * Builds scene objects around a transform that is always their first component, and handles their
 * tags, layers, active state, components, messages and lookups. A new object is listed in its
 * scene's roots before the runtime activates it, so hooks already find it in place. Hooks and
 * message handlers may delete objects while a method here is still running, so those methods keep
 * handles and resolve them again before using a pointer. Lookups walk the runtime's active
 * components and react to an object's transform alone, which considers each object once.
 */
#include "engine/scene/GameObject.h"

#include "engine/core/HandleSnapshot.h"
#include "engine/core/Log.h"
#include "engine/scene/ProjectSettings.h"
#include "engine/scene/SceneRuntimeImpl.h"
#include "engine/scene/Transform.h"

namespace engine {

ENGINE_REGISTER(GameObject, "engine.scene") {}

GameObject::GameObject(std::string objectName, Scene owner, bool isTemplate) : scene(owner), isTemplate(isTemplate) {
    name = std::move(objectName);
    transform = new Transform();
    transform->gameObject = this;
    // The transform does not go through AddComponent, so its owner and hook mask are filled in by
    // hand here.
    transform->hookMask = Transform::StaticType().userFlags;
    components.push_back(transform);
}

GameObject::~GameObject() {
    // Deletes in reverse attach order, so the transform, attached first, outlives the other
    // components.
    for (auto it = components.rbegin(); it != components.rend(); ++it)
        delete *it;
}

GameObject* GameObject::Create(std::string name) {
    return CreateIn(SceneManager::GetActiveScene(), std::move(name));
}

GameObject* GameObject::CreateIn(Scene scene, std::string name) {
    auto& impl = SceneRuntime::Get().Internals();
    SceneRuntime::SceneData* data = impl.Find(scene.Handle());
    // An unknown or unloaded scene falls back to the active or default one; the object then
    // records the scene it really landed in, not the one asked for.
    if (data == nullptr || !data->loaded)
        data = &impl.ActiveOrDefault();
    auto* go = new GameObject(std::move(name), Scene(data->handle), false);
    data->roots.push_back(go);
    SceneRuntime::Get().Activate(go);
    return go;
}

GameObject* GameObject::CreateTemplate(std::string name) {
    return new GameObject(std::move(name), Scene(), true);
}

void GameObject::SetTag(std::string value) {
    if (!ProjectSettings::Current().HasTag(value)) {
        Log::Error("tag \"" + value + "\" is not declared in the project settings", this);
        return;
    }
    tag = std::move(value);
}

void GameObject::SetLayer(int value) {
    // Both ends are allowed: 0 and 31 pass, while -1 and 32 are reported and the old layer stays.
    if (value < 0 || value > 31) {
        Log::Error("a layer must be from 0 to 31, not " + std::to_string(value), this);
        return;
    }
    layer = value;
}

void GameObject::SetActive(bool value) {
    if (activeSelf == value)
        return;
    activeSelf = value;
    // The flag is stored even for a template, because cloning copies it and it decides whether the
    // copy starts active.
    if (isTemplate || destroyRequested)
        return;
    auto& impl = SceneRuntime::Get().Internals();
    if (value) {
        SceneRuntime::Get().Activate(this);
    } else if (activeInHierarchy) {
        impl.Deactivate(this);
    }
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    // A transform is refused because the constructor already made the object's only one.
    if (!type.IsA(Component::StaticType()) || type.IsAbstract() || &type == &Transform::StaticType()) {
        Log::Error("cannot add a component of type " + type.Name(), this);
        return nullptr;
    }
    auto* c = static_cast<Component*>(type.Create());
    if (c == nullptr) {
        Log::Error("type " + type.Name() + " cannot be made", this);
        return nullptr;
    }
    c->gameObject = this;
    c->hookMask = type.userFlags;
    components.push_back(c);
    // Its creation or enable hook may destroy it (or this object) at once: then there is nothing to return.
    const ObjectHandle h = c->Handle();
    if (activeInHierarchy && !destroyRequested) {
        SceneRuntime::Impl::RunCreation(c);
        if (Object::Resolve(h) == nullptr)
            return nullptr;
        // The creation hook may have changed the enabled flag, made the component live, requested
        // its destruction or deactivated the object, so all of these are read again here.
        if (c->enabled && !c->live && !c->destroyRequested && activeInHierarchy) {
            SceneRuntime::Get().Internals().MakeLive(c);
        }
    }
    return Object::Resolve(h) != nullptr ? c : nullptr;
}

bool GameObject::SendMessage(std::string_view method, const MessageArg& arg) {
    // A handler may destroy components at once (or this object): the others still get the message.
    bool handled = false;
    const ObjectHandle self = Handle();
    const HandleSnapshot receivers(components);
    for (std::size_t i = 0; i < receivers.Size() && Object::Resolve(self) != nullptr; ++i) {
        // The call stands left of `||` on purpose: with `handled` first, short-circuiting would
        // keep the message from later components once one had handled it.
        if (Component* c = receivers.Get<Component>(i))
            handled = HookCaller::Message(*c, method, arg) || handled;
    }
    return handled;
}

namespace {

GameObject* FindByPath(std::string_view name) {
    std::string_view first = name;
    std::string_view rest;
    // Splits at the first slash only: "A/B/C" gives first "A" and rest "B/C". "A/" leaves rest
    // empty and so acts like the plain name "A".
    if (std::size_t slash = name.find('/'); slash != std::string_view::npos) {
        first = name.substr(0, slash);
        rest = name.substr(slash + 1);
    }
    GameObject* found = nullptr;
    SceneRuntime::Get().ForEachActiveComponent([&](Component* c) {
        GameObject* go = c->GetGameObject();
        if (c != go->GetTransform() || go->Name() != first)
            return true;
        // The first part of a path must name a root object, whereas a plain name matches at any
        // depth.
        if (!rest.empty() && go->GetTransform()->Parent() != nullptr)
            return true;
        if (rest.empty()) {
            // If the path leads to nothing or to an inactive object, `found` stays null and the
            // walk goes on to another root of the same name.
            found = go;
        } else if (Transform* t = go->GetTransform()->Find(rest);
                   t != nullptr && t->GetGameObject()->ActiveInHierarchy()) {
            found = t->GetGameObject();
        }
        return found == nullptr;
    });
    return found;
}

}  // namespace

GameObject* GameObject::Find(std::string_view name) {
    return FindByPath(name);
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    GameObject* found = nullptr;
    SceneRuntime::Get().ForEachActiveComponent([&](Component* c) {
        GameObject* go = c->GetGameObject();
        if (c == go->GetTransform() && go->CompareTag(tag))
            found = go;
        return found == nullptr;
    });
    return found;
}

void GameObject::FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) {
    // Appends without clearing `out`, and returns true each time so that the walk never stops
    // early.
    SceneRuntime::Get().ForEachActiveComponent([&](Component* c) {
        GameObject* go = c->GetGameObject();
        if (c == go->GetTransform() && go->CompareTag(tag))
            out.push_back(go);
        return true;
    });
}

}  // namespace engine
