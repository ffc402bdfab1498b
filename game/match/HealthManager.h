#pragma once

#include "engine/core/Ref.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/math/Vector3.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "game/foundation/EventManager.h"
#include "game/match/CharacterDictionary.h"
#include "game/match/ManagerBase.h"

/// Shows every character's health as a row of hearts floating above it on a world-space canvas below the
/// manager: a non-fatal hit greys one heart and plays a heart-break effect above the character, a death hides
/// the row. The rows follow their characters every physics step and face the main camera.
///
/// Hearts grey in child order: on a row of three, health 2 greys child 0 and health 1 child 1. The fatal hit
/// publishes only the death, so the last heart is never greyed; the whole row disappears instead.
class HealthManager : public ManagerBase {
    ENGINE_TYPE(HealthManager, ManagerBase)
public:
    /// Rows float three units above their characters unless the scene says otherwise.
    HealthManager() : uiPositionOffset(engine::Vector3::Up() * 3.0f) {}

    /// Offset from a character's position to its heart row.
    engine::Vector3 UiPositionOffset() const { return uiPositionOffset; }
    /// Last known health of each character.
    const CharacterDictionary<int>& HealthDictionary() const { return healthDictionary; }
    /// The heart row of each character.
    const CharacterDictionary<engine::Ref<engine::GameObject>>& HealthBarDictionary() const {
        return healthBarDictionary;
    }
    /// The heart-break effect of each character.
    const CharacterDictionary<engine::Ref<engine::ParticleSystem>>& HeartBreakParticles() const {
        return heartBreakParticles;
    }

protected:
    void Start() override;
    void PhysicsStep() override;

private:
    friend struct engine::TypeBuilder<HealthManager>;

    void InitHealths();
    void InitEvents();
    void InitUI();
    void InitParticles();
    void UpdateHealthPositions();
    void OnCharacterTakeDamage(const EventManager::OnCharacterTakeDamage& evnt);
    void OnCharacterDeath(const EventManager::OnCharacterDeath& evnt);

    engine::Vector3 uiPositionOffset;
    CharacterDictionary<int> healthDictionary;
    CharacterDictionary<engine::Ref<engine::GameObject>> healthBarDictionary;
    CharacterDictionary<engine::Ref<engine::ParticleSystem>> heartBreakParticles;
    engine::Ref<engine::Canvas> parentCanvas;
    engine::GameObject* healthImageTemplate = nullptr;
    engine::GameObject* healthContainerPanelTemplate = nullptr;
    engine::GameObject* heartBreakParticleTemplate = nullptr;
};
