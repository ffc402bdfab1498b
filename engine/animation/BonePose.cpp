/*
 * Mixes two local poses channel by channel: the result starts as a copy of `from`, and channels
 * whose bit is not set keep that value at any weight.
 */
#include "engine/animation/BonePose.h"

#include "engine/animation/AnimatorController.h"

namespace engine {

BonePose BonePose::Blend(const BonePose& from, const BonePose& to, float weight, std::uint8_t channels) {
    // Negative weights also end here, so the blend never moves away from `to`.
    if (weight <= 0.0f)
        return from;
    // A full weight copies exactly: a slerp to its end point may come back with the opposite sign.
    if (weight >= 1.0f) {
        BonePose out = from;
        if ((channels & AnimatorController::kChannelPosition) != 0)
            out.position = to.position;
        if ((channels & AnimatorController::kChannelRotation) != 0)
            out.rotation = to.rotation;
        if ((channels & AnimatorController::kChannelScale) != 0)
            out.scale = to.scale;
        return out;
    }
    BonePose out = from;
    // The early returns have dealt with weights outside 0 to 1, so the unclamped mix does not
    // overshoot: 2 towards 6 at 0.25 gives 3.
    if ((channels & AnimatorController::kChannelPosition) != 0)
        out.position = Vector3::LerpUnclamped(from.position, to.position, weight);
    if ((channels & AnimatorController::kChannelRotation) != 0)
        out.rotation = Quaternion::Slerp(from.rotation, to.rotation, weight);
    if ((channels & AnimatorController::kChannelScale) != 0)
        out.scale = Vector3::LerpUnclamped(from.scale, to.scale, weight);
    return out;
}

}  // namespace engine
