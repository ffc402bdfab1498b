#pragma once

#include "engine/reflect/Reflect.h"
#include "game/foundation/KelLoadedCustomAssetSingletonBase.h"

/// The boot-scene settings of the level framework: an "already loaded" settings-asset singleton without
/// settings of its own, kept so that a derived level loading service has somewhere to look.
class VexBootSceneLoader : public KelLoadedCustomAssetSingletonBase<VexBootSceneLoader> {
    ENGINE_TYPE(VexBootSceneLoader, KelLoadedCustomAssetSingletonBase<VexBootSceneLoader>)
};
