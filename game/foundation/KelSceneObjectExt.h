#pragma once

#include "engine/scene/GameObject.h"

/// Finding and adding components on a scene object.
class KelSceneObjectExt {
public:
    /// Holds only static members.
    KelSceneObjectExt() = delete;

    /// The T on `src` that is not destroyed, else a newly added one.
    template <class T>
    static T* GetOrAddComponent(engine::GameObject& src) {
        if (T* existing = src.GetComponent<T>())
            return existing;
        return src.AddComponent<T>();
    }
    /// True when `src` carries a T that is not destroyed.
    template <class T>
    static bool HasComponent(const engine::GameObject& src) {
        return src.GetComponent<T>() != nullptr;
    }
    /// A T on `src` or its active descendants; else one on its ancestors; else a new one added to `src`.
    template <class T>
    static T* GetComponentAtAnyCost(engine::GameObject& src) {
        if (T* inChildren = src.GetComponentInChildren<T>())
            return inChildren;
        if (T* inParents = src.GetComponentInParent<T>())
            return inParents;
        return src.AddComponent<T>();
    }
};
