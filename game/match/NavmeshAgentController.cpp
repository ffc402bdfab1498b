/*
 * Drives an opponent's body through a navigation agent, announces arrivals and cancellations, and
 * handles hits. `movement` marks a walk begun by Move: Update clears it on arrival and Stop on
 * cancellation, each firing its own event. The agent's enabled state doubles as the body's active
 * state, so a paused body ignores Move and TakeDamage. A hit pauses the body and hands Stun a
 * callback to EndStun, which resumes the old destination; a fatal hit sets `dead`, which blocks
 * TurnOnNavmesh from then on.
 */
#include "game/match/NavmeshAgentController.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/DebugDraw.h"
#include "engine/routine/Wait.h"
#include "engine/scene/GameObject.h"
#include "game/match/CharacterReactions.h"

ENGINE_REGISTER(NavmeshAgentController, "game.match") {
    Field("maxHealth", &NavmeshAgentController::maxHealth, 0, 100);
    Field("stunDuration", &NavmeshAgentController::stunDuration, 0.0f, 60.0f);
}

NavmeshAgentController::NavmeshAgentController()
    : hash_Velocity(engine::NameHash("Velocity")),
      hash_Hit(engine::NameHash("Hit")),
      hash_Death(engine::NameHash("Death")),
      hash_GetUp(engine::NameHash("GetUp")) {
    OnReachTarget.Add([] {});
    OnMovementCancelled.Add([] {});
}

void NavmeshAgentController::OnCreate() {
    engine::GameObject* go = GetGameObject();
    agent = go->GetComponent<engine::NavMeshAgent>();
    animator = go->GetComponentInChildren<engine::Animator>(true);
    if (!agent)
        engine::Log::Error("NavmeshAgentController on \"" + go->Name() + "\": the opponent has no NavMeshAgent", this);
    if (!animator)
        engine::Log::Error("NavmeshAgentController on \"" + go->Name() + "\": the opponent has no Animator", this);
    stunParticle = CharacterReactions::MakeStunStars(*this, "NavmeshAgentController");
    currentHealth = maxHealth;
}

void NavmeshAgentController::Update() {
    if (movement && agent &&
        engine::Vector3::Distance(agent->Destination(), GetTransform()->Position()) < kArrivalDistance) {
        // Cleared before the event, so a handler that calls Move starts a new walk whose flag is
        // not wiped afterwards.
        movement = false;
        OnReachTarget.Invoke();
    }
    if (animator && agent)
        animator->SetFloat(hash_Velocity, agent->Velocity().Magnitude());
}

bool NavmeshAgentController::Active() const {
    return agent && agent->Enabled() && GetGameObject()->ActiveInHierarchy();
}

void NavmeshAgentController::Move(engine::Vector3 position) {
    if (!Active())
        return;
    // Callers re-send the same destination every frame; planning it again would change nothing.
    if (movement && position == targetPosition)
        return;
    agent->SetDestination(position);
    targetPosition = position;
    movement = true;
}

void NavmeshAgentController::Activate() {
    TurnOnNavmesh();
}

void NavmeshAgentController::Deactivate() {
    Stop();
    TurnOffNavmesh();
}

// Counts as an arrival: OnReachTarget fires even when no walk was under way, after any
// cancellation event. Handlers run before the body is moved and still see the old position.
void NavmeshAgentController::Teleport(engine::Vector3 position) {
    Stop();
    OnReachTarget.Invoke();
    // An active agent is warped so that it and the transform agree; a disabled one does not steer
    // the body, so the transform is set directly.
    if (Active())
        agent->Warp(position);
    else
        GetTransform()->SetPosition(position);
}

void NavmeshAgentController::MovePath(std::vector<engine::Vector3> positions) {
    if (positions.empty())
        return;
    if (positions.size() == 1) {
        Move(positions.front());
        return;
    }
    Stop();
    // A new path replaces the running one; two routines would otherwise send the same agent to
    // different points.
    if (pathRoutine)
        engine::StopRoutine(pathRoutine);
    pathRoutine = engine::StartRoutine(this, FollowPath(std::move(positions)));
}

// Takes the list by value because the routine outlives the call that started it and reads the
// points after each wait.
engine::Routine NavmeshAgentController::FollowPath(std::vector<engine::Vector3> positions) {
    for (const engine::Vector3& position : positions) {
        if (agent)
            agent->SetDestination(position);
        // The agent is tested again on each check, so the wait ends instead of using an agent that
        // has gone.
        co_await engine::WaitUntil([this] { return !agent || agent->RemainingDistance() <= agent->stoppingDistance; });
    }
    OnReachTarget.Invoke();
}

// Does nothing when no Move is under way, so calling it twice fires OnMovementCancelled once.
void NavmeshAgentController::Stop() {
    if (!movement)
        return;
    if (Active())
        agent->ResetPath();
    movement = false;
    OnMovementCancelled.Invoke();
}

void NavmeshAgentController::Pause() {
    // Must be read before Stop, which resets the agent's path, or Resume would have no destination
    // to go back to.
    if (Active())
        lastPosition = agent->Destination();
    Stop();
    TurnOffNavmesh();
}

void NavmeshAgentController::Resume() {
    // Has to come first, as Move ignores a body whose agent is disabled. For a dead body both
    // calls do nothing.
    TurnOnNavmesh();
    Move(lastPosition);
}

void NavmeshAgentController::StopLook() {
    // The agent goes on moving the body but no longer turns it, leaving the facing to others.
    if (agent)
        agent->updateRotation = false;
}

void NavmeshAgentController::StartLook() {
    if (agent)
        agent->updateRotation = true;
}

void NavmeshAgentController::TurnOffNavmesh() {
    if (agent)
        agent->SetEnabled(false);
}

void NavmeshAgentController::TurnOnNavmesh() {
    // Nothing brings a dead opponent back on its feet.
    if (agent && !dead)
        agent->SetEnabled(true);
}

void NavmeshAgentController::TakeDamage(int damage) {
    // Pause disables the agent, so further hits during a stun end here and cost no health.
    if (!Active() || dead)
        return;
    // Held at 0: health 2 with damage 3 gives 0, not -1, which the equality test for death below
    // depends on.
    currentHealth = std::max(currentHealth - damage, 0);
    Pause();
    if (currentHealth == 0) {
        // Set before the death is published, so a listener that activates or hits this body in
        // response changes nothing.
        dead = true;
        CharacterReactions::PublishDeath(GetTransform());
        Stop();
        TurnOffNavmesh();
        if (animator)
            animator->SetTrigger(hash_Death);
        return;
    }
    // The callback runs later, when this component may be gone, so it holds a reference it can
    // test rather than a bare `this`.
    engine::Ref<NavmeshAgentController> self = this;
    CharacterReactions::Stun(*this, currentHealth, animator.Get(), hash_Hit, stunParticle.Get(), stunDuration, [self] {
        if (self)
            self->EndStun();
    });
}

void NavmeshAgentController::EndStun() {
    if (animator)
        animator->SetTrigger(hash_GetUp);
    if (stunParticle) {
        const float height = agent ? agent->height : 0.0f;
        // Places the stars at the top of the agent where the body is now: standing at y 1 with
        // height 2 puts them at y 3.
        stunParticle->GetTransform()->SetPosition(GetTransform()->Position() + engine::Vector3::Up() * height);
        CharacterReactions::StopStunStars(*stunParticle);
    }
    Resume();
}

void NavmeshAgentController::OnDebugDraw() {
    if (!movement || !agent || !engine::DebugDraw::Active())
        return;
    const engine::Vector3 destination = agent->Destination();
    engine::DebugDraw::SetColor(engine::Color(1, 0, 0, 1));
    engine::DebugDraw::Line(GetTransform()->Position(), destination);
    engine::DebugDraw::WireSphere(destination, 0.1f);
}
