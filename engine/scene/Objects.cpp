/*
 * Copies object trees and takes requests to destroy objects or components. Cloning runs in two
 * passes: the first builds the tree and records each original with its copy, the second redirects
 * references through that record. Instantiate then places the copy, settles its pose and only
 * afterwards activates it, so creation hooks see the final parent and position. detail::CloneTree
 * stops before activation and leaves that to its caller. Destruction is either requested from the
 * runtime, queued with a deadline, or carried out at once.
 */
#include "engine/scene/Objects.h"

#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/scene/SceneRuntimeImpl.h"
#include "engine/scene/Transform.h"

namespace engine {

/// Copies a tree of objects through the reflected fields of their components and points references inside
/// the tree at the copies.
class ObjectCloner final : public RefRemapper {
public:
    // Must be set before Clone, since CloneTree reads it for each object in the tree, children
    // included.
    bool makeTemplates = false;

    GameObject* Clone(const GameObject* source, Scene scene) {
        GameObject* copy = CloneTree(source, scene);
        // Remapping waits until the whole tree is copied. A root component that refers to a child
        // gets its fields copied before that child has a copy, so the reference still names the
        // source child until this pass.
        for (auto& [original, clone] : copies) {
            // The map also holds the game objects themselves; only components have fields to remap
            // here.
            auto* sourceComponent = dynamic_cast<const Component*>(original);
            if (sourceComponent == nullptr)
                continue;
            auto* target = static_cast<Component*>(clone);
            target->Type().ForEachField([&](const FieldInfo& f) {
                if (f.remap)
                    f.remap(static_cast<Object*>(target), *this);
            });
        }
        return copy;
    }

    /// Copies `original` under `parent` (or to the active scene's roots) without bringing it to life.
    static GameObject* CloneInto(const GameObject* original, Transform* parent);
    /// Puts a copy under `parent`, or at the roots of `scene` (templates stay unattached).
    static void Attach(GameObject* copy, Transform* parent, Scene scene) {
        if (parent != nullptr) {
            copy->transform->AttachTo(parent, -1);
        } else if (!copy->isTemplate) {
            if (auto* data = SceneRuntime::Get().Internals().Find(scene.Handle()))
                data->roots.push_back(copy);
        }
    }
    /// Marks the copy's pose as changed so that physics picks it up.
    static void Moved(GameObject* copy) { copy->transform->MarkMoved(); }

    // References to objects outside the copied tree, and null, have no entry and come back
    // unchanged, so a copy shares its outside references with the source.
    Object* Map(Object* original) override {
        auto it = copies.find(original);
        return it != copies.end() ? it->second : original;
    }

private:
    GameObject* CloneTree(const GameObject* source, Scene scene) {
        GameObject* copy = SceneRuntime::Get().NewDetachedObject(source->Name(), scene);
        copy->isTemplate = makeTemplates;
        copy->tag = source->tag;
        copy->layer = source->layer;
        copy->activeSelf = source->activeSelf;
        // Object and transform are both recorded, because a field may refer to either one.
        copies[source] = copy;
        copies[source->transform] = copy->transform;
        // The component loop below skips the transform, which the new object already has, so its
        // local pose is copied here. Writing the fields directly does not mark the pose as
        // changed; callers do that through Moved or by setting a pose.
        copy->transform->localPosition = source->transform->localPosition;
        copy->transform->localRotation = source->transform->localRotation;
        copy->transform->localScale = source->transform->localScale;
        for (Component* c : source->components) {
            if (c == source->transform || c->destroyRequested)
                continue;
            auto* cc = static_cast<Component*>(c->Type().Create());
            if (cc == nullptr)
                continue;
            cc->gameObject = copy;
            cc->hookMask = c->hookMask;
            cc->enabled = c->enabled;
            c->Type().ForEachField([&](const FieldInfo& f) {
                if (f.copy)
                    f.copy(static_cast<Object*>(cc), static_cast<const Object*>(c));
            });
            copy->components.push_back(cc);
            copies[c] = cc;
        }
        for (Transform* child : source->transform->children) {
            if (child->GetGameObject()->destroyRequested)
                continue;
            GameObject* childCopy = CloneTree(child->GetGameObject(), scene);
            // Parent and child links must agree, so both sides are written together. Appending in
            // source order keeps the order of the children.
            childCopy->transform->parent = copy->transform;
            copy->transform->children.push_back(childCopy->transform);
        }
        return copy;
    }

    std::unordered_map<const Object*, Object*> copies;
};

GameObject* ObjectCloner::CloneInto(const GameObject* original, Transform* parent) {
    if (original == nullptr) {
        Log::Error("cannot instantiate: the template is missing");
        return nullptr;
    }
    auto& impl = SceneRuntime::Get().Internals();
    Scene scene = parent != nullptr ? parent->GetGameObject()->GetScene() : SceneManager::GetActiveScene();
    // A template parent belongs to no scene, so the copy is assigned to the active one instead.
    if (parent != nullptr && parent->GetGameObject()->IsTemplate())
        scene = SceneManager::GetActiveScene();
    // makeTemplates stays false here, so copying a template yields an ordinary object that can
    // come to life.
    ObjectCloner cloner;
    GameObject* copy = cloner.Clone(original, scene);
    // Only the root is renamed: "Crate" becomes "Crate(Clone)", while its children keep their
    // names.
    copy->SetName(original->Name() + "(Clone)");
    if (parent != nullptr) {
        copy->GetTransform()->AttachTo(parent, -1);
    } else if (auto* data = impl.Find(scene.Handle())) {
        data->roots.push_back(copy);
    }
    return copy;
}

// The object is neither listed in a scene's roots nor activated; the caller has to do both.
GameObject* SceneRuntime::NewDetachedObject(std::string name, Scene scene) {
    return new GameObject(std::move(name), scene, false);
}

namespace {
// Brings a copy to life; a hook that destroyed the copy at once leaves the caller nothing to use.
GameObject* ActivateCopy(GameObject* copy) {
    // The handle is taken before activation, because afterwards the copy may be gone and could not
    // be asked for it.
    const ObjectHandle handle = copy->Handle();
    SceneRuntime::Get().Activate(copy);
    return Object::Resolve(handle) != nullptr ? copy : nullptr;
}

// Whether game code may destroy `target`; logs why not.
bool MayDestroy(const Object* target) {
    // Applies to Destroy only; DestroyImmediate deletes templates instead of refusing them.
    if (auto* go = dynamic_cast<const GameObject*>(target); go != nullptr && go->IsTemplate()) {
        Log::Error("templates cannot be destroyed from game code", go);
        return false;
    }
    if (auto* t = dynamic_cast<const Transform*>(target)) {
        Log::Error("a transform cannot be destroyed on its own; destroy its object", t);
        return false;
    }
    return true;
}
}  // namespace

GameObject* Instantiate(const GameObject* original) {
    return Instantiate(original, nullptr, false);
}

GameObject* Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays) {
    GameObject* copy = ObjectCloner::CloneInto(original, parent);
    if (copy == nullptr)
        return nullptr;
    // The world pose is set after attaching, since the local pose depends on the parent. With the
    // original at x = 5 and an unrotated, unscaled parent at x = 2, the copy gets local x = 3. The
    // local scale is kept as copied.
    if (worldPositionStays && parent != nullptr) {
        Transform* src = original->GetTransform();
        copy->GetTransform()->SetPositionAndRotation(src->Position(), src->Rotation());
    } else {
        // Without a parent the flag has no effect and the local pose is kept: an original at local
        // x = 1 under a parent at x = 5 gives a root copy at x = 1.
        ObjectCloner::Moved(copy);
    }
    return ActivateCopy(copy);
}

GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    GameObject* copy = ObjectCloner::CloneInto(original, parent);
    if (copy == nullptr)
        return nullptr;
    copy->GetTransform()->SetPositionAndRotation(position, rotation);
    return ActivateCopy(copy);
}

GameObject* detail::CloneTree(const GameObject* original, Scene scene, Transform* parent, bool asTemplate) {
    if (original == nullptr)
        return nullptr;
    ObjectCloner cloner;
    // Unlike Instantiate, this path adds no "(Clone)" suffix, so the copy keeps the original's
    // name.
    cloner.makeTemplates = asTemplate;
    GameObject* copy = cloner.Clone(original, scene);
    ObjectCloner::Attach(copy, parent, scene);
    return copy;
}

void Destroy(Object* target, float delay) {
    if (target == nullptr || !MayDestroy(target))
        return;
    auto& impl = SceneRuntime::Get().Internals();
    if (delay > 0) {
        // Stores a handle, not a pointer, because the target may be destroyed before its time
        // comes. At clock time 12.5 a delay of 2 falls due at 14.5; a zero or negative delay skips
        // the queue.
        impl.delayedDestroys.push_back({SceneRuntime::Get().clock.time + delay, target->Handle()});
        return;
    }
    if (auto* go = dynamic_cast<GameObject*>(target)) {
        impl.RequestDestroy(go);
    } else if (auto* c = dynamic_cast<Component*>(target)) {
        impl.RequestDestroy(c);
    }
}

void DestroyImmediate(Object* target) {
    if (target == nullptr)
        return;
    auto& impl = SceneRuntime::Get().Internals();
    if (auto* go = dynamic_cast<GameObject*>(target)) {
        if (go->IsTemplate()) {
            impl.DeleteTemplate(go);
            return;
        }
        impl.DestroyNow(go);
    } else if (auto* c = dynamic_cast<Component*>(target)) {
        // The owning object keeps a pointer to its transform for its whole life, so deleting the
        // transform alone would leave that pointer dangling.
        if (dynamic_cast<Transform*>(c) != nullptr) {
            Log::Error("a transform cannot be destroyed on its own; destroy its object", c);
            return;
        }
        impl.DestroyNow(c);
    }
}

}  // namespace engine
