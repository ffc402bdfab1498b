#pragma once

#include <memory>

#include "engine/core/Ref.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Systems.h"
#include "game/foundation/KelLazy.h"
#include "game/foundation/KelSingletonBase.h"

/// A scene-component singleton made on first access that survives every scene load; later copies remove
/// themselves.
///
/// Instance() evaluates the lazy value once per pair of type arguments: it finds the component in the loaded
/// scenes or makes one (see CreateNewInstance). That result, null included, is the instance from then on; it
/// reads null once its component is destroyed. Derived classes that override OnCreate() call this base's
/// OnCreate() first, so the duplicate check keeps working.
template <class TInstance, class TConcrete = TInstance>
class KelGlobalSingletonBase : public KelSingletonBase<TInstance, TConcrete> {
public:
    /// The engine base of this class, for the type registry.
    using Base = KelSingletonBase<TInstance, TConcrete>;
    /// The lazily made value that Instance() reads.
    using Lazy = KelLazy<engine::Ref<TInstance>>;

    /// The registered type of this template instance.
    static const engine::TypeInfo& StaticType() {
        static const engine::TypeInfo& info = KelBuildTemplateType<KelGlobalSingletonBase>(&Base::StaticType(), true);
        return info;
    }
    /// The registered type of this object.
    const engine::TypeInfo& Type() const override { return StaticType(); }

    /// The single instance, found or made on the first access of the run.
    static TInstance* Instance() { return LazyInstance().Value().Get(); }

protected:
    KelGlobalSingletonBase() = default;

    /// The lazy value behind Instance().
    static Lazy& LazyInstance() { return *Storage(); }
    /// Replaces the lazy value behind Instance().
    static void SetLazyInstance(std::unique_ptr<Lazy> lazy) { Storage() = std::move(lazy); }

    /// Removes this copy's whole scene object when another instance already is the singleton; otherwise
    /// keeps the object across scene loads.
    void OnCreate() override {
        Lazy& lazy = LazyInstance();
        if (lazy.IsValueCreated() && !IsThis(lazy.Value().Get())) {
            engine::Destroy(this->GetGameObject());
            return;
        }
        engine::SceneManager::DontDestroyOnLoad(this->GetGameObject());
    }

private:
    static std::unique_ptr<Lazy> MakeLazy() {
        return std::make_unique<Lazy>([] {
            TConcrete* created = Base::CreateNewInstance();
            return engine::Ref<TInstance>(static_cast<TInstance*>(created));
        });
    }

    static std::unique_ptr<Lazy>& Storage() {
        static std::unique_ptr<Lazy> storage = [] {
            engine::Systems::RegisterReset([] { Storage() = MakeLazy(); });
            return MakeLazy();
        }();
        return storage;
    }

    bool IsThis(TInstance* instance) const {
        return instance != nullptr && dynamic_cast<const TConcrete*>(instance) == dynamic_cast<const TConcrete*>(this);
    }
};
