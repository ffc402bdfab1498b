#pragma once

#include <algorithm>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeInfo.h"
#include "game/foundation/IKelInitializable.h"
#include "game/foundation/KelTemplateType.h"

/// Base of the settings-asset singletons: an engine object that holds settings rather than living in a scene.
///
/// Every live object of a pair of type arguments is known to the pair (LoadedObjects), which is how the
/// "already loaded" family finds assets that the resource loader or code made.
template <class TInstance, class TConcrete = TInstance>
class KelCustomAssetSingletonBase : public engine::Object, public virtual IKelInitializable {
public:
    /// The registered type of this template instance (a root type: settings assets have no engine base).
    static const engine::TypeInfo& StaticType() {
        static const engine::TypeInfo& info = KelBuildTemplateType<KelCustomAssetSingletonBase>(nullptr, true);
        return info;
    }
    /// The registered type of this object.
    virtual const engine::TypeInfo& Type() const { return StaticType(); }

    ~KelCustomAssetSingletonBase() override { std::erase(Live(), this); }

    /// True once Initialize() has run.
    bool IsInitialized() const override { return isInitialized; }
    /// Marks the asset as initialised; derived assets extend it.
    void Initialize() override { SetIsInitialized(true); }

protected:
    KelCustomAssetSingletonBase() { Live().push_back(this); }

    /// Sets the initialised flag.
    virtual void SetIsInitialized(bool value) { isInitialized = value; }

    /// Every live TConcrete of this pair, oldest first.
    static std::vector<TConcrete*> LoadedObjects() {
        std::vector<TConcrete*> out;
        for (KelCustomAssetSingletonBase* asset : Live()) {
            if (auto* concrete = dynamic_cast<TConcrete*>(asset))
                out.push_back(concrete);
        }
        return out;
    }

private:
    static std::vector<KelCustomAssetSingletonBase*>& Live() {
        // Never destroyed: assets owned by other statics may still unregister during exit.
        static auto* live = new std::vector<KelCustomAssetSingletonBase*>();
        return *live;
    }

    bool isInitialized = false;
};
