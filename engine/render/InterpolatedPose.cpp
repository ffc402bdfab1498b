/*
 * Computes where to draw a transform between physics steps. Of starts from the stepped pose, asks
 * the rigid bodies up the parent chain for a draw pose at Alpha, and carries the transform along
 * with the body it picks.
 */
#include "engine/render/InterpolatedPose.h"

#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

bool enabledFlag = true;

}  // namespace

bool InterpolatedPose::Enabled() {
    return enabledFlag;
}

void InterpolatedPose::SetEnabled(bool enabled) {
    enabledFlag = enabled;
}

float InterpolatedPose::Alpha() {
    const float step = Time::FixedDeltaTime();
    if (step <= 0.0f)
        return 1.0f;
    // With a step of 0.02, a fixed time of 1.00 and a scaled time of 1.005, this gives 0.25.
    return Mathf::Clamp01((Time::ScaledTime() - Time::FixedTime()) / step);
}

void InterpolatedPose::Of(const Transform& t, Vector3& outPosition, Quaternion& outRotation) {
    outPosition = t.Position();
    outRotation = t.Rotation();
    if (!enabledFlag)
        return;
    const float alpha = Alpha();
    const Transform* mover = nullptr;
    Vector3 drawPosition;
    Quaternion drawRotation;
    // The walk goes on to the root, so a higher body's pose overwrites a lower one's.
    for (const Transform* at = &t; at != nullptr; at = at->Parent()) {
        const Rigidbody* body = at->GetGameObject()->GetComponent<Rigidbody>();
        Vector3 p;
        Quaternion q;
        if (body != nullptr && body->Enabled() && body->DrawPose(alpha, p, q)) {
            mover = at;
            drawPosition = p;
            drawRotation = q;
        }
    }
    if (mover == nullptr)
        return;
    // `turn` takes the mover's stepped rotation to its drawn one; applying it to the offset keeps
    // the transform rigidly attached.
    const Quaternion turn = drawRotation * Quaternion::Inverse(mover->Rotation());
    outPosition = drawPosition + turn * (outPosition - mover->Position());
    outRotation = turn * outRotation;
}

}  // namespace engine
