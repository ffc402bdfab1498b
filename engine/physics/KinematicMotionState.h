#pragma once

// Private to engine/physics.

#include <btBulletDynamicsCommon.h>

namespace engine {

/// Feeds a kinematic body's pose to Bullet one substep at a time: the pose moves from where the body was at
/// the start of the fixed step to its target in equal parts, so Bullet derives the body's true velocity for
/// the contacts it makes (one jump in the first substep would read as a burst of speed, then stillness).
class KinematicMotionState final : public btMotionState {
public:
    /// Starts a step that moves from `from` to `to`.
    void Begin(const btTransform& from, const btTransform& to) {
        start = from;
        target = to;
        fraction = 1.0f;
    }
    /// Sets how far along the step the next substep ends (0..1).
    void SetFraction(float value) { fraction = value; }
    /// Places the body at `pose` with no motion.
    void Place(const btTransform& pose) {
        start = target = pose;
        fraction = 1.0f;
    }
    /// Where the current step ends.
    const btTransform& Target() const { return target; }

    void getWorldTransform(btTransform& out) const override {
        if (fraction >= 1.0f) {
            out = target;
            return;
        }
        out.setOrigin(start.getOrigin().lerp(target.getOrigin(), fraction));
        out.setRotation(start.getRotation().slerp(target.getRotation(), fraction));
    }
    void setWorldTransform(const btTransform&) override {}

private:
    btTransform start = btTransform::getIdentity();
    btTransform target = btTransform::getIdentity();
    float fraction = 1.0f;
};

}  // namespace engine
