#include "game/kit/character/VexCharacterMovementSettings.h"

#include "game/foundation/KelCustomAssetLoader.h"

ENGINE_REGISTER(VexCharacterMovementSettings, "game.kit") {
    Field("steerMode", &VexCharacterMovementSettings::steerMode);
    Field("speed", &VexCharacterMovementSettings::speed);
    Field("animationSpeed", &VexCharacterMovementSettings::animationSpeed);
    Field("rotationSpeed", &VexCharacterMovementSettings::rotationSpeed);
}

// At start-up, so that the asset check can read the settings files too.
[[maybe_unused]] static const bool movementSettingsLoaderRegistered =
    (KelCustomAssetLoader::Register<VexCharacterMovementSettings>(), true);
