/*
 * Drives an opponent by picking which of its state components is enabled. Creation looks up the
 * body, the thrower, the animator and the states; later, on every frame that the interval divides,
 * Decide asks the body and the thrower for the facts and switches the machine. The walking and
 * throwing are done in the states' own hooks. Ball contacts take a separate path that ignores the
 * current state: they are filtered by layer, owner and speed, and those that remain cost the body
 * health.
 */
#include "game/match/Enemy.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/Collision.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "game/foundation/KelLayerMaskExt.h"
#include "game/match/BallController.h"
#include "game/match/BallThrower.h"
#include "game/match/EnemyDeadState.h"
#include "game/match/EnemyIdleState.h"
#include "game/match/EnemyMovementState.h"
#include "game/match/EnemySearchState.h"
#include "game/match/EnemyThrowState.h"
#include "game/match/NavmeshAgentController.h"

ENGINE_REGISTER(Enemy, "game.match") {
    Field("minDamage", &Enemy::minDamage, 0.0f, 1000.0f);
    Field("searchRadius", &Enemy::searchRadius, 0.0f, 1000.0f);
    Field("interval", &Enemy::interval, 0, 3600);
}

void Enemy::OnCreate() {
    engine::GameObject* go = GetGameObject();
    characterLayer = engine::LayerMask::GetMask({"Character"});
    ballLayer = engine::LayerMask::GetMask({"Ball"});
    controller = go->GetComponent<NavmeshAgentController>();
    ballThrower = go->GetComponent<BallThrower>();
    animator = go->GetComponent<engine::Animator>();
    if (!controller)
        engine::Log::Error("Enemy on \"" + go->Name() + "\": the opponent has no NavmeshAgentController", this);
    if (!ballThrower)
        engine::Log::Error("Enemy on \"" + go->Name() + "\": the opponent has no BallThrower", this);
    if (!animator)
        engine::Log::Error("Enemy on \"" + go->Name() + "\": the opponent has no Animator on its own object", this);
    InitStateMachine();
}

void Enemy::InitStateMachine() {
    engine::GameObject* go = GetGameObject();
    idleState = go->GetComponentInChildren<EnemyIdleState>(true);
    deadState = go->GetComponentInChildren<EnemyDeadState>(true);
    searchState = go->GetComponentInChildren<EnemySearchState>(true);
    throwState = go->GetComponentInChildren<EnemyThrowState>(true);
    movementState = go->GetComponentInChildren<EnemyMovementState>(true);
    // Pairs each lookup with its name, so that one loop can log exactly which state is missing.
    const struct {
        EnemyState* state;
        const char* name;
    } states[] = {{idleState.Get(), "EnemyIdleState"},
                  {deadState.Get(), "EnemyDeadState"},
                  {searchState.Get(), "EnemySearchState"},
                  {throwState.Get(), "EnemyThrowState"},
                  {movementState.Get(), "EnemyMovementState"}};
    for (const auto& s : states) {
        if (s.state == nullptr)
            engine::Log::Error("Enemy on \"" + go->Name() + "\": no " + s.name + " on the opponent or below it", this);
        // Only the state the machine enters may run; a state left enabled in the scene would act on its own.
        else
            s.state->SetEnabled(false);
    }
    stateMachine = engine::StateMachine<EnemyState>(this, idleState.Get());
}

void Enemy::Update() {
    // With an interval of 15 this decides on frames 15, 30, 45 and so on. The field range also
    // allows 0: fmod then yields NaN, which equals nothing, so such an opponent makes no periodic
    // decision.
    if (std::fmod(static_cast<float>(engine::Time::FrameCount()), static_cast<float>(interval)) == 0.0f)
        Decide();
}

void Enemy::Idle() {
    stateMachine.ChangeState(idleState.Get());
}

void Enemy::Decide() {
    if (!controller || !ballThrower)
        return;
    // A dead opponent neither searches nor throws.
    if (controller->Dead()) {
        if (deadState)
            stateMachine.ChangeState(deadState.Get());
        return;
    }
    if (ballThrower->HaveBall())
        stateMachine.ChangeState(throwState.Get());
    else
        stateMachine.ChangeState(searchState.Get());
}

void Enemy::OnContact(const engine::Collision& collision) {
    if (!collision.gameObject || !KelLayerMaskExt::Contains(ballLayer, collision.gameObject->Layer()))
        return;
    auto* ball = collision.gameObject->GetComponent<BallController>();
    // A ball that nobody owns does no harm at any speed. An object on the ball layer without a
    // BallController is not exempt and goes on to the speed test.
    if (ball != nullptr && ball->Owner() == nullptr)
        return;
    // The speed is relative, so the opponent's own motion counts too. With the default of 20, a
    // contact at 12 only sets the small-hit trigger, while one at exactly 20 passes on.
    if (collision.relativeVelocity.Magnitude() < minDamage) {
        if (animator)
            animator->SetTrigger(smallHit_Hash);
        return;
    }
    // The opponent's own ball cannot hurt it. This comes after the speed test, so a slow touch of
    // that ball still sets the small-hit trigger.
    BallController* own = ballThrower ? ballThrower->Ball() : nullptr;
    if (own != nullptr && collision.transform.Get() == own->GetTransform())
        return;
    // The damage is 1 however fast the ball was; minDamage is a speed threshold, not an amount.
    if (controller)
        controller->TakeDamage(1);
}
