/*
 * Start and Update both pass through Ready, so a controller or agent that disappears later stops
 * the work too. Update remembers the last goal the agent accepted and sends only a different one.
 * The arrival check comes after that, so a target chosen there reaches the agent on a later
 * Update.
 */
#include "game/kit/ai/KelAITargetFollower.h"

#include "engine/core/Log.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/scene/GameObject.h"

ENGINE_REGISTER(KelAITargetFollower, "game.kit") {
    Field("controller", &KelAITargetFollower::controller);
    Field("agent", &KelAITargetFollower::agent);
    Field("stoppingDistance", &KelAITargetFollower::stoppingDistance);
}

bool KelAITargetFollower::Ready() {
    if (controller && agent)
        return true;
    if (!warned)
        engine::Log::Warning("The target follower on '" + GetGameObject()->Name() + "' has no " +
                                 (controller ? "navigation agent" : "target controller") + "; it stands still.",
                             this);
    warned = true;
    return false;
}

void KelAITargetFollower::Start() {
    if (!controller)
        controller = GetGameObject()->GetComponent<KelAITargetControllerBase>();
    if (!agent)
        agent = GetGameObject()->GetComponent<engine::NavMeshAgent>();
    if (!Ready())
        return;
    controller->Initialize(GetTransform());
    controller->GoToNext();
}

void KelAITargetFollower::Update() {
    if (!Ready())
        return;
    KelAITargetControllerBase* c = controller.Get();
    const engine::Vector3 goal = c->TargetPosition();
    // Until a first destination is accepted a target is required; afterwards a changed goal is
    // sent even without one.
    if ((c->Target() != nullptr || hasDestination) && (!hasDestination || !goal.Equals(destination))) {
        if (agent->SetDestination(goal)) {
            // Recorded only on success, so a refused goal is tried again next frame.
            destination = goal;
            hasDestination = true;
        }
    }
    if (c->IsReachedToTargetPosition(stoppingDistance)) {
        ++arrivals;
        c->GoToNext();
    }
}
