#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

/// Keeps its object (as a rule the camera) at a fixed world offset from a target, late in every frame:
/// snapping there, or moving there with a critically damped smooth-damp that carries its velocity from frame
/// to frame (smoothing hides the steps of a target that moves on physics steps). The rotation is never
/// touched. Without a target (never set, or destroyed) nothing moves and the velocity is kept.
class VexSmoothCameraFollow : public engine::Component {
    ENGINE_TYPE(VexSmoothCameraFollow, engine::Component)
public:
    /// True: move toward the goal with a smooth-damp; false: snap to it.
    virtual bool SmoothFollow() const { return smoothFollow; }
    /// Sets whether to smooth.
    virtual void SetSmoothFollow(bool value) { smoothFollow = value; }
    /// Time constant of the smooth-damp in seconds (0 or less acts as 0.0001).
    virtual float SmoothTime() const { return smoothTime; }
    /// Sets the smoothing time.
    virtual void SetSmoothTime(float value) { smoothTime = value; }
    /// The followed transform, or null.
    virtual engine::Transform* Target() const { return target.Get(); }
    /// Sets the followed transform.
    virtual void SetTarget(engine::Transform* value) { target = value; }
    /// World offset of this object from the target.
    virtual engine::Vector3 FollowOffset() const { return followOffset; }
    /// Sets the offset.
    virtual void SetFollowOffset(const engine::Vector3& value) { followOffset = value; }

    /// The carried smoothing velocity, in world units per second.
    engine::Vector3 Velocity() const { return velocity; }

protected:
    /// Moves toward the target's position plus the offset.
    void LateUpdate() override;

private:
    bool smoothFollow = false;
    float smoothTime = 0.5f;
    engine::Vector3 followOffset;
    engine::Ref<engine::Transform> target;
    engine::Vector3 velocity;
};
