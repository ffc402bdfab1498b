/*
 * Turns match events into sound and vibration. Start applies the settings, remembers the player's
 * transform and subscribes to damage, death and outcome events; the handlers compare against that
 * transform to add the effects meant for the player alone. LateUpdate keeps the audio listener on
 * the main camera. Teardown disposes of the subscriptions, since the damage and death handlers
 * capture this component.
 */
#include "game/match/GameSounds.h"

#include "engine/platform/Audio.h"
#include "engine/platform/Vibration.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/KelMessageBus.h"
#include "game/foundation/PlaySettings.h"
#include "game/foundation/VexLevelEvents.h"
#include "game/match/Player.h"

ENGINE_REGISTER(GameSounds, "game.match") {}

namespace {

// A character that no longer exists yields the origin, so its sound is still played, only from
// there.
engine::Vector3 PositionOf(const engine::Ref<engine::Transform>& t) {
    return t ? t->Position() : engine::Vector3::Zero();
}

}  // namespace

void GameSounds::Start() {
    PlaySettings::Apply();
    if (Player* p = engine::FindObjectOfType<Player>())
        player = p->GetTransform();
    KelMessageBus::OnEvent<EventManager::OnCharacterTakeDamage>()
        .Subscribe([this](const EventManager::OnCharacterTakeDamage& e) {
            // A hit on an opponent plays these two sounds at its position; a hit on the player
            // adds a heart sound played flat and a short pulse.
            engine::Audio::Play(engine::SoundEffect::Hit, PositionOf(e.Character));
            engine::Audio::Play(engine::SoundEffect::Stun, PositionOf(e.Character), 0.5f);
            if (IsPlayer(e.Character)) {
                engine::Audio::PlayFlat(engine::SoundEffect::HeartLost, 0.8f);
                engine::Vibration::Pulse(0.12f, 0.6f);
            }
        })
        .AddTo(disposables);
    KelMessageBus::OnEvent<EventManager::OnCharacterDeath>()
        .Subscribe([this](const EventManager::OnCharacterDeath& e) {
            engine::Audio::Play(engine::SoundEffect::Death, PositionOf(e.Character));
            if (IsPlayer(e.Character))
                engine::Vibration::Pulse(0.35f, 1.0f);
        })
        .AddTo(disposables);
    KelMessageBus::OnEvent<VexLevelEvents::OnSuccess>()
        .Subscribe([](const VexLevelEvents::OnSuccess&) { engine::Audio::PlayFlat(engine::SoundEffect::Win); })
        .AddTo(disposables);
    KelMessageBus::OnEvent<VexLevelEvents::OnFail>()
        .Subscribe([](const VexLevelEvents::OnFail&) { engine::Audio::PlayFlat(engine::SoundEffect::Fail); })
        .AddTo(disposables);
    // The buttons live as long as the level scene; the listener holds nothing of this component.
    for (engine::Button* button : engine::FindObjectsOfTypeAll<engine::Button>()) {
        if (!button->GetGameObject()->IsTemplate())
            button->OnClick().Add([] { engine::Audio::PlayFlat(engine::SoundEffect::Tap, 0.6f); });
    }
}

void GameSounds::LateUpdate() {
    // Without a main camera the listener is not updated and keeps the pose it was last given.
    if (const engine::Camera* camera = engine::Camera::Main()) {
        const engine::Transform* t = camera->GetTransform();
        engine::Audio::SetListener(t->Position(), t->Forward(), t->Up());
    }
}

void GameSounds::OnTeardown() {
    disposables.Dispose();
}

bool GameSounds::IsPlayer(const engine::Ref<engine::Transform>& character) const {
    // The first test matters when no player was found at start: a null character would otherwise
    // equal the null player.
    return player && character.Get() == player.Get();
}
