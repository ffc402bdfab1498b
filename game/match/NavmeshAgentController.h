#pragma once

#include <cstdint>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/math/Vector3.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "engine/scene/Component.h"
#include "game/match/IController.h"

/// The body of an opponent: it walks by handing destinations to its navigation agent, owns the opponent's
/// health, stun and death, and reports hits and death on the bus.
///
/// While the agent is off (before the level starts, during a stun, after death) the body ignores movement
/// requests and hits. A non-fatal hit pauses the walk, shows stun stars for `stunDuration` seconds of real time
/// and then walks on to where it was going; the fatal hit leaves it down for the rest of the level. Every hit
/// first cancels a movement under way (OnMovementCancelled) before its own event is published.
class NavmeshAgentController : public engine::Component, public IController {
    ENGINE_TYPE(NavmeshAgentController, engine::Component)
public:
    /// Distance to the destination below which a movement has arrived.
    static constexpr float kArrivalDistance = 0.2f;

    /// Computes the animation parameter hashes and gives both events their empty handler.
    NavmeshAgentController();

    /// Remaining health.
    int CurrentHealth() const override { return currentHealth; }
    /// True while the agent is enabled and its object active.
    bool Active() const override;
    /// Always true: the agent keeps to the mesh.
    bool IsGrounded() const override { return true; }
    /// Walks to the world destination `position`. Dropped while the agent is off; a request for the
    /// destination already being walked to leaves the movement as it is.
    void Move(engine::Vector3 position) override;
    /// Turns the agent on.
    void Activate() override;
    /// Stops and turns the agent off.
    void Deactivate() override;
    /// Stops, raises OnReachTarget and puts the agent at `position` at once.
    void Teleport(engine::Vector3 position) override;
    /// Applies a hit (see the class comment).
    void TakeDamage(int damage) override;

    /// Walks through `positions` in order, raising OnReachTarget after the last.
    void MovePath(std::vector<engine::Vector3> positions);
    /// Ends a movement under way, raising OnMovementCancelled.
    void Stop();
    /// Remembers the destination, stops and turns the agent off.
    void Pause();
    /// Turns the agent on and walks on to the remembered destination.
    void Resume();
    /// Stops the agent turning towards its travel, so that it can be turned by hand.
    void StopLook();
    /// Lets the agent turn towards its travel again.
    void StartLook();
    /// Disables the navigation agent.
    void TurnOffNavmesh();
    /// Enables the navigation agent.
    void TurnOnNavmesh();

    /// True while a movement requested through Move is under way.
    bool Movement() const { return movement; }
    /// True once a hit took the last health.
    bool Dead() const { return dead; }
    /// The navigation agent.
    engine::NavMeshAgent* Agent() const { return agent.Get(); }
    /// The stun-stars effect, or null when its template is missing.
    engine::ParticleSystem* StunParticle() const { return stunParticle.Get(); }

    /// Raised when a requested movement has arrived (and by Teleport).
    engine::Event<void()> OnReachTarget;
    /// Raised when a movement under way is stopped.
    engine::Event<void()> OnMovementCancelled;

protected:
    void OnCreate() override;
    void Update() override;
    void OnDebugDraw() override;

private:
    friend struct engine::TypeBuilder<NavmeshAgentController>;

    engine::Routine FollowPath(std::vector<engine::Vector3> positions);
    void EndStun();

    int currentHealth = 0;
    int maxHealth = 3;
    float stunDuration = 1.2f;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::NavMeshAgent> agent;
    bool movement = false;
    engine::Vector3 targetPosition;
    engine::RoutineHandle pathRoutine;
    engine::Vector3 lastPosition;
    engine::Ref<engine::ParticleSystem> stunParticle;
    std::int32_t hash_Velocity;
    std::int32_t hash_Hit;
    std::int32_t hash_Death;
    std::int32_t hash_GetUp;
    bool dead = false;
};
