#include "game/foundation/KelEncryptSettings.h"

ENGINE_REGISTER(KelEncryptSettings, "game.foundation") {
    KelEncryptSettings::SetInstanceLookupPath(KelEncryptSettings::kLookupPath);
    Field("key", &KelEncryptSettings::key);
    Field("initializationVector", &KelEncryptSettings::initializationVector);
}

const KelEncryptSettings& KelEncryptSettings::Current() {
    if (const KelEncryptSettings* loaded = Instance())
        return *loaded;
    // The loaded asset went away with the resources (UnloadAll outside a runtime reset): keep working on defaults.
    static const KelEncryptSettings defaults;
    return defaults;
}
