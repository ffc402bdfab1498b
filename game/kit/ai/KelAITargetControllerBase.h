#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "game/kit/ai/IKelAITargetController.h"

/// The shared part of the target controllers: the owner, the target and the position to head for.
///
/// "Reached" compares positions in the horizontal plane only (heights are ignored) and needs a distance strictly
/// below the stopping distance. Before Initialize, or once the owner or an assigned target is destroyed, nothing
/// counts as reached.
class KelAITargetControllerBase : public engine::Component, public IKelAITargetController {
    ENGINE_TYPE(KelAITargetControllerBase, engine::Component)
public:
    engine::Transform* Owner() const override { return owner.Get(); }
    engine::Transform* Target() const override { return target.Get(); }
    engine::Vector3 TargetPosition() const override { return targetPosition; }

    /// Binds the controller to `owner`.
    void Initialize(engine::Transform* owner) override;
    /// Sets TargetPosition() to `position`.
    void GoToPosition(const engine::Vector3& position) override;
    /// Whether the owner is horizontally closer than `stoppingDistance` to TargetPosition().
    bool IsReachedToTargetPosition(float stoppingDistance) override;

    /// The horizontal distance between two points (x and z only).
    static float HorizontalDistance(const engine::Vector3& a, const engine::Vector3& b);

protected:
    KelAITargetControllerBase() = default;

    /// Makes `value` the current target (null for none).
    void SetTarget(engine::Transform* value);
    /// Sets the position to head for.
    void SetTargetPosition(const engine::Vector3& value) { targetPosition = value; }
    /// True when a target was assigned and has since been destroyed.
    bool TargetLost() const { return targetAssigned && !target; }

private:
    engine::Ref<engine::Transform> owner;
    engine::Ref<engine::Transform> target;
    engine::Vector3 targetPosition;
    bool targetAssigned = false;
};
