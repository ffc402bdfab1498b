#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/reflect/Reflect.h"
#include "game/foundation/KelResourcesCustomAssetSingletonBase.h"

/// The DES key and initialisation vector of KelEncryptUtil: values of the build's configuration, read from the
/// settings asset under Resources/Settings (see KelCustomAssetLoader for the file form), with the values below
/// as defaults when the build has none. They are secrets of the build: never log or show them.
class KelEncryptSettings : public KelResourcesCustomAssetSingletonBase<KelEncryptSettings> {
    ENGINE_TYPE(KelEncryptSettings, KelResourcesCustomAssetSingletonBase<KelEncryptSettings>)
public:
    /// The resource folder searched for the settings asset.
    static constexpr const char* kLookupPath = "Settings";
    /// The key text: exactly 8 ASCII characters, whose bytes are the DES key.
    std::string key = "Vx7kQp2M";
    /// The initialisation vector: exactly 8 numbers from 0 to 255.
    std::vector<int> initializationVector = {0x5a, 0x13, 0xc7, 0x2e, 0x91, 0x04, 0xbd, 0x68};

    /// The settings in force for this run: the first asset of the lookup folder, else the defaults.
    static const KelEncryptSettings& Current();
};
