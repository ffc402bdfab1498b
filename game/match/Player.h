#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/ProjectSettings.h"

class BallThrower;
class IController;
class PlayerInput;

/// Joins the player's input to its character: every frame the steering direction goes to the body as a
/// direction on the ground plane, a lifted finger throws, and a fast enough ball that somebody owns costs a
/// heart.
///
/// Only balls that have an owner count. Slower than `minDamage` they only make the character flinch
/// ("SmallHit"); the player's own ball never hurts it.
class Player : public engine::Component {
    ENGINE_TYPE(Player, engine::Component)
public:
    /// Smallest contact speed that counts as a hit.
    float MinDamage() const { return minDamage; }

protected:
    void OnCreate() override;
    void OnTeardown() override;
    void Update() override;
    void OnContact(const engine::Collision& collision) override;

private:
    friend struct engine::TypeBuilder<Player>;

    void OnRelease();

    float minDamage = 20.0f;
    engine::Ref<BallThrower> ballThrower;
    engine::Ref<IController> controller;
    engine::Ref<PlayerInput> input;
    engine::LayerMask ballLayer;
    engine::Event<void()>::Id releaseHandler = 0;
};
