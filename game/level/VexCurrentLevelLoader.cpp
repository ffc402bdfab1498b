#include "game/level/VexCurrentLevelLoader.h"

#include "engine/core/Log.h"
#include "engine/scene/Objects.h"
#include "game/level/VexLevelLoadService.h"

ENGINE_REGISTER(VexCurrentLevelLoader, "game.level") {}

void VexCurrentLevelLoader::Load() {
    // The first load replaces this scene; a second one (a tap as the delay ends) would load the level twice.
    if (loadRequested)
        return;
    // Looked up rather than through Instance(), which would make a service of its own in a scene without one.
    if (VexLevelLoadService* service = engine::FindObjectOfType<VexLevelLoadService>()) {
        loadRequested = true;
        service->RestartLevel();
        return;
    }
    engine::Log::Warning("There is no level loading service to go back to the level with.", this);
}
