#pragma once

#include "engine/core/Ref.h"
#include "engine/reactive/CompositeDisposable.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

/// The level's sounds and vibration: hits, stuns, lost hearts and deaths where they happen (heard from the
/// main camera), the win and fail jingles, a tap on every button, and a vibration pulse when the player is
/// hit or dies. It applies the stored sound, music and vibration settings at start. Silent where there is no
/// sound device; it never changes the match.
class GameSounds : public engine::Component {
    ENGINE_TYPE(GameSounds, engine::Component)
public:
    GameSounds() = default;

protected:
    void Start() override;
    void LateUpdate() override;
    void OnTeardown() override;

private:
    bool IsPlayer(const engine::Ref<engine::Transform>& character) const;

    engine::Ref<engine::Transform> player;
    engine::CompositeDisposable disposables;
};
