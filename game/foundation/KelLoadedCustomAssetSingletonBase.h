#pragma once

#include <memory>

#include "engine/core/Ref.h"
#include "engine/scene/Systems.h"
#include "game/foundation/KelCustomAssetSingletonBase.h"
#include "game/foundation/KelLazy.h"

/// A settings-asset singleton taken from the assets already loaded, or made empty when there is none.
///
/// Instance() evaluates its lazy value once per pair of type arguments; an asset made here is owned by the pair
/// until the runtime resets. Initialize() is not called on either path.
template <class TInstance, class TConcrete = TInstance>
class KelLoadedCustomAssetSingletonBase : public KelCustomAssetSingletonBase<TInstance, TConcrete> {
public:
    /// The base of this class, for the type registry.
    using Base = KelCustomAssetSingletonBase<TInstance, TConcrete>;
    /// The lazily made value that Instance() reads.
    using Lazy = KelLazy<engine::Ref<TInstance>>;

    /// The registered type of this template instance.
    static const engine::TypeInfo& StaticType() {
        static const engine::TypeInfo& info =
            KelBuildTemplateType<KelLoadedCustomAssetSingletonBase>(&Base::StaticType(), true);
        return info;
    }
    /// The registered type of this object.
    const engine::TypeInfo& Type() const override { return StaticType(); }

    /// The single instance, found or made on the first access of the run.
    static TInstance* Instance() { return LazyInstance().Value().Get(); }

protected:
    KelLoadedCustomAssetSingletonBase() = default;

    /// The lazy value behind Instance().
    static Lazy& LazyInstance() { return *LazyStorage(); }
    /// Replaces the lazy value behind Instance().
    static void SetLazyInstance(std::unique_ptr<Lazy> lazy) { LazyStorage() = std::move(lazy); }

    /// The first live TConcrete already loaded, else a new empty one.
    static TConcrete* CreateNewInstance() {
        std::vector<TConcrete*> loaded = Base::LoadedObjects();
        if (!loaded.empty())
            return loaded.front();
        OwnedAsset() = std::make_unique<TConcrete>();
        return OwnedAsset().get();
    }

private:
    static std::unique_ptr<Lazy> MakeLazy() {
        return std::make_unique<Lazy>(
            [] { return engine::Ref<TInstance>(static_cast<TInstance*>(CreateNewInstance())); });
    }

    static std::unique_ptr<Lazy>& LazyStorage() {
        static std::unique_ptr<Lazy> storage = [] {
            engine::Systems::RegisterReset([] {
                LazyStorage() = MakeLazy();
                OwnedAsset().reset();
            });
            return MakeLazy();
        }();
        return storage;
    }

    static std::unique_ptr<TConcrete>& OwnedAsset() {
        static std::unique_ptr<TConcrete> owned;
        return owned;
    }
};
