#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "game/kit/ai/KelAITargetControllerBase.h"

namespace engine {
class NavMeshAgent;
}

/// Walks a navigation agent wherever a target controller sends it: at start it binds the controller to its own
/// object and asks for a first target; every frame it hands a changed TargetPosition() to the agent and asks for
/// the next target once the controller says the agent has arrived (within `stoppingDistance`). The controller and
/// the agent default to the ones on the same object; without either it warns once and stands still.
class KelAITargetFollower : public engine::Component {
    ENGINE_TYPE(KelAITargetFollower, engine::Component)
public:
    /// Made when the component is added; its settings come from the scene file.
    KelAITargetFollower() = default;

    /// Targets reached so far.
    int Arrivals() const { return arrivals; }

protected:
    void Start() override;
    void Update() override;

private:
    bool Ready();

    engine::Ref<KelAITargetControllerBase> controller;
    engine::Ref<engine::NavMeshAgent> agent;
    float stoppingDistance = 0.6f;
    engine::Vector3 destination;
    bool hasDestination = false;
    bool warned = false;
    int arrivals = 0;
};
