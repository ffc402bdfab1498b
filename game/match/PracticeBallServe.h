#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

/// Serves balls across the practice court, so that a wall the player draws has something to stop: every `interval`
/// seconds of game time the next ball of `balls` is put at `from` and sent at `speed` towards the next point of
/// `targets` (both lists taken in turn). The first serve goes at once. The `aim` transform, when set, is kept on the
/// target of the next serve (a line drawn to it shows where the next ball goes).
class PracticeBallServe : public engine::Component {
    ENGINE_TYPE(PracticeBallServe, engine::Component)
public:
    /// Serves the next ball now.
    void Serve();
    /// How many serves so far.
    int Served() const { return served; }

protected:
    void Start() override;
    void Update() override;

private:
    std::vector<engine::Ref<engine::Rigidbody>> balls;
    std::vector<engine::Vector3> targets;
    engine::Ref<engine::Transform> aim;
    engine::Vector3 from{0.0f, 0.4f, -8.0f};
    float speed = 14.0f;
    float interval = 2.5f;
    float untilNext = 0.0f;
    int served = 0;
};
