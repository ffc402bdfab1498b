#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

/// Keeps its object at a world offset from a target with a 0.3-second smooth-damp, late in every frame, and
/// offers two camera presets for buttons and scripts: SetCamera (a lower, side-on view: the offset moves by
/// (1, 0, -5) and the angles become (40, -10, 0)) and ResetCamera (offset (0, 9.1, -7.5), angles (60, 0, 0)).
///
/// SetCamera moves the offset once per visit of that view: pressing it again while the view is on keeps the
/// camera where it is instead of pushing it 5 units further away each time; ResetCamera (or a new offset)
/// ends the visit.
class KelTargetPositionFollower : public engine::Component {
    ENGINE_TYPE(KelTargetPositionFollower, engine::Component)
public:
    /// The followed transform, or null.
    engine::Transform* Target() const { return target.Get(); }
    /// Sets the followed transform.
    void SetTarget(engine::Transform* value) { target = value; }
    /// World offset of this object from the target.
    engine::Vector3 Offset() const { return offset; }
    /// Sets the offset (and ends a visit of the SetCamera view).
    void SetOffset(const engine::Vector3& value);

    /// Switches to the side-on view.
    void SetCamera();
    /// Switches back to the standard view.
    void ResetCamera();

    /// The carried smoothing velocity, in world units per second.
    engine::Vector3 Velocity() const { return velocity; }

    /// The smoothing time of the follow, in seconds.
    static constexpr float kSmoothTime = 0.3f;

protected:
    /// Moves toward the target's position plus the offset.
    void LateUpdate() override;

private:
    engine::Vector3 offset;
    engine::Ref<engine::Transform> target;
    engine::Vector3 velocity;
    bool sideViewOn = false;
};
