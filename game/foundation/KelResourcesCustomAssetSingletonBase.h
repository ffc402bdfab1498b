#pragma once

#include <memory>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/core/Ref.h"
#include "engine/scene/Systems.h"
#include "game/foundation/KelCustomAssetLoader.h"
#include "game/foundation/KelCustomAssetSingletonBase.h"
#include "game/foundation/KelLazy.h"

/// A settings-asset singleton loaded by the resource loader from a folder of the resources, or made empty and
/// initialised when the folder holds none.
///
/// The asset file is JSON naming the type and setting its reflected fields (see KelCustomAssetLoader). The loader
/// is registered for TConcrete before the first lookup at the latest; a concrete class registers it at start-up
/// as well (KelCustomAssetLoader::Register, beside its ENGINE_REGISTER) so that the asset check can read its files.
/// Instance() evaluates its lazy value once per pair of type arguments.
template <class TInstance, class TConcrete = TInstance>
class KelResourcesCustomAssetSingletonBase : public KelCustomAssetSingletonBase<TInstance, TConcrete> {
public:
    /// The base of this class, for the type registry.
    using Base = KelCustomAssetSingletonBase<TInstance, TConcrete>;
    /// The lazily made value that Instance() reads.
    using Lazy = KelLazy<engine::Ref<TInstance>>;

    /// The registered type of this template instance.
    static const engine::TypeInfo& StaticType() {
        static const engine::TypeInfo& info =
            KelBuildTemplateType<KelResourcesCustomAssetSingletonBase>(&Base::StaticType(), true);
        return info;
    }
    /// The registered type of this object.
    const engine::TypeInfo& Type() const override { return StaticType(); }

    /// The single instance, loaded or made on the first access of the run.
    static TInstance* Instance() { return LazyInstance().Value().Get(); }

protected:
    KelResourcesCustomAssetSingletonBase() = default;

    /// The resource folder searched for the asset ("" is the root of the resources).
    static const std::string& InstanceLookupPath() { return LookupPath(); }
    /// Sets the resource folder searched for the asset; takes effect at the first Instance() access.
    static void SetInstanceLookupPath(std::string path) { LookupPath() = std::move(path); }

    /// The lazy value behind Instance().
    static Lazy& LazyInstance() { return *LazyStorage(); }
    /// Replaces the lazy value behind Instance().
    static void SetLazyInstance(std::unique_ptr<Lazy> lazy) { LazyStorage() = std::move(lazy); }

    /// The first TConcrete asset under InstanceLookupPath(), else a new empty one that is initialised.
    static TConcrete* CreateNewInstance() {
        KelCustomAssetLoader::Register<TConcrete>();
        std::vector<TConcrete*> found = engine::Resources::LoadAll<TConcrete>(InstanceLookupPath());
        if (!found.empty() && engine::Ref<TConcrete>(found.front()))
            return found.front();
        OwnedAsset() = std::make_unique<TConcrete>();
        OwnedAsset()->Initialize();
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

    static std::string& LookupPath() {
        static std::string path;
        return path;
    }

    static std::unique_ptr<TConcrete>& OwnedAsset() {
        static std::unique_ptr<TConcrete> owned;
        return owned;
    }
};
