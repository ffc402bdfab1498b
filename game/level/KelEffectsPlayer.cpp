/*
 * Activates a waiting effect object, either where it is or at a given position. Both play methods
 * get it through EffectsOrReport, which logs a warning and returns null when there is none.
 */
#include "game/level/KelEffectsPlayer.h"

#include "engine/core/Log.h"
#include "engine/scene/Transform.h"

ENGINE_REGISTER(KelEffectsPlayer, "game.level") {
    Field("effects", &KelEffectsPlayer::effects);
}

void KelEffectsPlayer::Play() {
    if (engine::GameObject* effect = EffectsOrReport())
        effect->SetActive(true);
}

void KelEffectsPlayer::PlayAt(engine::Vector3 position) {
    if (engine::GameObject* effect = EffectsOrReport()) {
        // Moved first, so that the effect does not start at its old place.
        effect->GetTransform()->SetPosition(position);
        effect->SetActive(true);
    }
}

engine::GameObject* KelEffectsPlayer::EffectsOrReport() {
    engine::GameObject* effect = effects.Get();
    if (effect == nullptr)
        engine::Log::Warning("The effects player on '" + GetGameObject()->Name() + "' has no effect to play.", this);
    return effect;
}
