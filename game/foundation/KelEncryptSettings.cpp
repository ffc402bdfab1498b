#include "game/foundation/KelEncryptSettings.h"

#include "game/foundation/KelCustomAssetLoader.h"

ENGINE_REGISTER(KelEncryptSettings, "game.foundation") {
    KelEncryptSettings::SetInstanceLookupPath(KelEncryptSettings::kLookupPath);
    Field("key", &KelEncryptSettings::key);
    Field("initializationVector", &KelEncryptSettings::initializationVector);
}

// At start-up rather than at the first use, so that the asset check can read the file too.
[[maybe_unused]] static const bool encryptSettingsLoaderRegistered =
    (KelCustomAssetLoader::Register<KelEncryptSettings>(), true);

const KelEncryptSettings& KelEncryptSettings::Current() {
    if (const KelEncryptSettings* loaded = Instance())
        return *loaded;
    // The loaded asset went away with the resources (UnloadAll outside a runtime reset): keep working on defaults.
    static const KelEncryptSettings defaults;
    return defaults;
}
