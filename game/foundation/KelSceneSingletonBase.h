#pragma once

#include <mutex>

#include "engine/core/Ref.h"
#include "engine/scene/Systems.h"
#include "game/foundation/KelSingletonBase.h"

/// A scene-component singleton that lives and dies with its scene: Instance() looks again whenever the one it
/// found last is gone, so after a scene change it finds (or makes) the new scene's component.
///
/// The lookup is guarded by one lock per pair of type arguments; the lock may be taken again by the same
/// thread (a component made by the lookup may ask for Instance() in its creation hook).
template <class TInstance, class TConcrete = TInstance>
class KelSceneSingletonBase : public KelSingletonBase<TInstance, TConcrete> {
public:
    /// The engine base of this class, for the type registry.
    using Base = KelSingletonBase<TInstance, TConcrete>;

    /// The registered type of this template instance.
    static const engine::TypeInfo& StaticType() {
        static const engine::TypeInfo& info = KelBuildTemplateType<KelSceneSingletonBase>(&Base::StaticType(), true);
        return info;
    }
    /// The registered type of this object.
    const engine::TypeInfo& Type() const override { return StaticType(); }

    /// The live instance: the one found last while it lives, else the result of a new lookup (maybe null).
    static TInstance* Instance() {
        std::lock_guard lock(LockObject());
        engine::Ref<TConcrete>& current = StoredInstance();
        if (!current)
            current = Base::CreateNewInstance();
        return static_cast<TInstance*>(current.Get());
    }

protected:
    KelSceneSingletonBase() = default;

private:
    static std::recursive_mutex& LockObject() {
        static std::recursive_mutex lockObject;
        return lockObject;
    }

    static engine::Ref<TConcrete>& StoredInstance() {
        static engine::Ref<TConcrete> instance = [] {
            engine::Systems::RegisterReset([] { StoredInstance() = nullptr; });
            return engine::Ref<TConcrete>();
        }();
        return instance;
    }
};
