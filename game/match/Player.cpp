/*
 * Looks up the sibling components once at creation, then hands steering to the body every frame
 * and turns releases and ball contacts into throws and damage. OnContact filters by layer, owner,
 * speed and own ball in that order, and the first check to reject a contact ends it.
 */
#include "game/match/Player.h"

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/math/NameHash.h"
#include "engine/physics/Collision.h"
#include "engine/scene/GameObject.h"
#include "game/foundation/KelLayerMaskExt.h"
#include "game/match/BallController.h"
#include "game/match/BallThrower.h"
#include "game/match/IController.h"
#include "game/match/PlayerInput.h"

ENGINE_REGISTER(Player, "game.match") {
    Field("minDamage", &Player::minDamage, 0.0f, 1000.0f);
}

namespace {
const std::int32_t kSmallHitHash = engine::NameHash("SmallHit");
}  // namespace

void Player::OnCreate() {
    engine::GameObject* go = GetGameObject();
    ballThrower = go->GetComponent<BallThrower>();
    controller = go->GetComponent<IController>();
    input = go->GetComponent<PlayerInput>();
    ballLayer = engine::LayerMask::GetMask({"Ball"});
    if (!ballThrower)
        engine::Log::Error("Player on \"" + go->Name() + "\": the character has no BallThrower", this);
    if (!controller)
        engine::Log::Error("Player on \"" + go->Name() + "\": the character has no BodyController", this);
    if (input)
        releaseHandler = input->OnRelease.Add([this] { OnRelease(); });
    else
        engine::Log::Error("Player on \"" + go->Name() + "\": the character has no PlayerInput", this);
}

// The handler captures this, so it must not outlive the component; an id of 0 means none was
// added.
void Player::OnTeardown() {
    if (input && releaseHandler != 0)
        input->OnRelease.Remove(releaseHandler);
    releaseHandler = 0;
}

void Player::Update() {
    if (IController* body = controller.Get()) {
        const engine::Vector2 steer = PlayerInput::Direction();
        body->Move(engine::Vector3(steer.x, 0.0f, steer.y));
    }
}

void Player::OnRelease() {
    if (ballThrower)
        ballThrower->ThrowBall();
}

void Player::OnContact(const engine::Collision& collision) {
    if (!collision.gameObject || !KelLayerMaskExt::Contains(ballLayer, collision.gameObject->Layer()))
        return;
    auto* ball = collision.gameObject->GetComponent<BallController>();
    // A Ball-layer object without a BallController passes this check and can still do damage.
    if (ball != nullptr && ball->Owner() == nullptr)
        return;
    // With the default of 20, a contact at 19.9 only flinches, while one at exactly 20 goes on.
    if (collision.relativeVelocity.Magnitude() < minDamage) {
        if (auto* animator = GetGameObject()->GetComponent<engine::Animator>())
            animator->SetTrigger(kSmallHitHash);
        return;
    }
    // Tested after the speed, so a slow touch of the player's own ball can still cause the flinch.
    BallController* own = ballThrower ? ballThrower->Ball() : nullptr;
    if (own != nullptr && collision.transform.Get() == own->GetTransform())
        return;
    if (IController* body = controller.Get())
        body->TakeDamage(1);
    // A damaging hit also makes the character throw, through the same call as a release.
    if (ballThrower)
        ballThrower->ThrowBall();
}
