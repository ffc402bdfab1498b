#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

/// Plays an effect that waits, inactive, in the scene: activating it starts its particle systems.
///
/// Nothing deactivates the effect again; playing it twice leaves it as it is. A player whose effect is not set
/// (or was destroyed) reports that and does nothing.
class KelEffectsPlayer : public engine::Component {
    ENGINE_TYPE(KelEffectsPlayer, engine::Component)
public:
    /// Made when the component is added; its settings come from the scene file.
    KelEffectsPlayer() = default;

    /// Activates the effect where it stands.
    virtual void Play();
    /// Moves the effect to the world position `position`, then activates it.
    virtual void PlayAt(engine::Vector3 position);

private:
    engine::GameObject* EffectsOrReport();

    engine::Ref<engine::GameObject> effects;
};
