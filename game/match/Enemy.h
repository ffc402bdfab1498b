#pragma once

#include <cstdint>

#include "engine/animation/Animator.h"
#include "engine/core/Ref.h"
#include "engine/routine/StateMachine.h"
#include "engine/scene/Component.h"
#include "engine/scene/ProjectSettings.h"
#include "game/match/EnemyState.h"

class BallThrower;
class NavmeshAgentController;
class EnemyIdleState;
class EnemyDeadState;
class EnemySearchState;
class EnemyThrowState;
class EnemyMovementState;

/// The decision maker of an opponent. Every `interval` frames it chooses its state from one fact, whether it
/// holds a ball: holding one it turns to the nearest other character and throws, otherwise it searches (walks
/// to the nearest ball within `searchRadius`, or follows its own ball once it has one). It also judges the ball
/// contacts that hurt the opponent.
///
/// The states are components on the opponent or below it; the state machine enables the current one. Decisions
/// run in every phase of the level, also before it starts (the body then drops the movement requests), but not
/// after the opponent's death: a dead opponent goes to its dead state and stays there.
class Enemy : public engine::Component {
    ENGINE_TYPE(Enemy, engine::Component)
public:
    /// The opponent's body.
    NavmeshAgentController* Controller() const { return controller.Get(); }
    /// The opponent's thrower.
    BallThrower* Thrower() const { return ballThrower.Get(); }
    /// Radius of the ball search, step of the widening throw-target search, radius of the wander point.
    float SearchRadius() const { return searchRadius; }
    /// Frames between decisions.
    float Interval() const { return static_cast<float>(interval); }
    /// The mask of the layer "Ball".
    engine::LayerMask BallLayer() const { return ballLayer; }
    /// The mask of the layer "Character".
    engine::LayerMask CharacterLayer() const { return characterLayer; }
    /// The animation controller on the opponent's own object.
    engine::Animator* Animator() const { return animator.Get(); }
    /// The current state, or null.
    EnemyState* CurrentState() const { return stateMachine.CurrentState(); }

    /// Goes to the idle state.
    void Idle();
    /// Chooses the throw state when a ball is held, else the search state; the dead state once the body is dead.
    void Decide();
    /// Finds the five states and starts the state machine in the idle state.
    void InitStateMachine();

    /// The idle state.
    EnemyIdleState* IdleState() const { return idleState.Get(); }
    /// The dead state.
    EnemyDeadState* DeadState() const { return deadState.Get(); }
    /// The search state.
    EnemySearchState* SearchState() const { return searchState.Get(); }
    /// The throw state.
    EnemyThrowState* ThrowState() const { return throwState.Get(); }
    /// The movement (wander) state.
    EnemyMovementState* MovementState() const { return movementState.Get(); }

protected:
    void OnCreate() override;
    void Update() override;
    void OnContact(const engine::Collision& collision) override;

private:
    friend struct engine::TypeBuilder<Enemy>;

    float minDamage = 20.0f;
    float searchRadius = 10.0f;
    int interval = 15;
    engine::Ref<NavmeshAgentController> controller;
    engine::Ref<BallThrower> ballThrower;
    engine::LayerMask ballLayer;
    engine::LayerMask characterLayer;
    engine::Ref<engine::Animator> animator;
    std::int32_t smallHit_Hash = engine::NameHash("SmallHit");
    engine::StateMachine<EnemyState> stateMachine;
    engine::Ref<EnemyIdleState> idleState;
    engine::Ref<EnemyDeadState> deadState;
    engine::Ref<EnemySearchState> searchState;
    engine::Ref<EnemyThrowState> throwState;
    engine::Ref<EnemyMovementState> movementState;
};
