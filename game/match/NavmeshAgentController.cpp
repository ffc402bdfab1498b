#include "game/match/NavmeshAgentController.h"

#include <algorithm>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/render/DebugDraw.h"
#include "engine/routine/Wait.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/tween/Tweens.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/KelMessageBus.h"

ENGINE_REGISTER(NavmeshAgentController, "game.match") {
    Field("maxHealth", &NavmeshAgentController::maxHealth);
    Field("stunDuration", &NavmeshAgentController::stunDuration);
}

namespace {
constexpr const char* kStunStarsPath = "Prefabs/Particles/StunStars";
}  // namespace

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
    if (auto* stars = engine::Resources::Load<engine::GameObject>(kStunStarsPath)) {
        engine::GameObject* effect = engine::Instantiate(stars, GetTransform(), false);
        stunParticle = effect != nullptr ? effect->GetComponent<engine::ParticleSystem>() : nullptr;
        if (!stunParticle)
            engine::Log::Error("NavmeshAgentController on \"" + go->Name() + "\": \"" + kStunStarsPath +
                                   "\" has no ParticleSystem on its root",
                               this);
    } else {
        engine::Log::Error("NavmeshAgentController on \"" + go->Name() + "\": the stun effect \"" + kStunStarsPath +
                               "\" could not be loaded; hits show no stars",
                           this);
    }
    currentHealth = maxHealth;
}

void NavmeshAgentController::Update() {
    if (movement && agent &&
        engine::Vector3::Distance(agent->Destination(), GetTransform()->Position()) < kArrivalDistance) {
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

void NavmeshAgentController::Teleport(engine::Vector3 position) {
    Stop();
    OnReachTarget.Invoke();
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
    if (pathRoutine)
        engine::StopRoutine(pathRoutine);
    pathRoutine = engine::StartRoutine(this, FollowPath(std::move(positions)));
}

engine::Routine NavmeshAgentController::FollowPath(std::vector<engine::Vector3> positions) {
    for (const engine::Vector3& position : positions) {
        if (agent)
            agent->SetDestination(position);
        co_await engine::WaitUntil([this] { return !agent || agent->RemainingDistance() <= agent->stoppingDistance; });
    }
    OnReachTarget.Invoke();
}

void NavmeshAgentController::Stop() {
    if (!movement)
        return;
    if (Active())
        agent->ResetPath();
    movement = false;
    OnMovementCancelled.Invoke();
}

void NavmeshAgentController::Pause() {
    if (Active())
        lastPosition = agent->Destination();
    Stop();
    TurnOffNavmesh();
}

void NavmeshAgentController::Resume() {
    TurnOnNavmesh();
    Move(lastPosition);
}

void NavmeshAgentController::StopLook() {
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
    if (!Active() || dead)
        return;
    currentHealth = std::max(currentHealth - damage, 0);
    Pause();
    if (currentHealth == 0) {
        dead = true;
        EventManager::OnCharacterDeath death;
        death.Character = GetTransform();
        KelMessageBus::Publish(death);
        Stop();
        TurnOffNavmesh();
        if (animator)
            animator->SetTrigger(hash_Death);
        return;
    }
    EventManager::OnCharacterTakeDamage hurt;
    hurt.Character = GetTransform();
    hurt.Health = currentHealth;
    KelMessageBus::Publish(hurt);
    if (animator)
        animator->SetTrigger(hash_Hit);
    if (stunParticle)
        stunParticle->Play();
    engine::Ref<NavmeshAgentController> self = this;
    engine::Tweens::DelayedCall(stunDuration, [self] {
        if (self)
            self->EndStun();
    }).SetLink(engine::Ref<engine::Object>(GetGameObject()));
}

void NavmeshAgentController::EndStun() {
    if (animator)
        animator->SetTrigger(hash_GetUp);
    if (stunParticle) {
        const float height = agent ? agent->height : 0.0f;
        stunParticle->GetTransform()->SetPosition(GetTransform()->Position() + engine::Vector3::Up() * height);
        stunParticle->Stop(true, engine::ParticleSystemStopBehavior::StopEmittingAndClear);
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
