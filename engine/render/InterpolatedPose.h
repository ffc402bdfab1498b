#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class Transform;

/// Smooth drawing between physics steps: physics runs at its fixed step (50 Hz) under frames of any rate, so a
/// body drawn where the last step left it stands still in some frames and jumps in others. Drawing places it
/// instead between its poses before and after the last step, by how far the frame's time has moved past that
/// step. Everything below a stepped body (its rig, a ball in its hand) moves with it. Only drawing reads this:
/// the simulation, the game and its traces see the stepped poses.
class InterpolatedPose {
public:
    /// True while bodies are drawn interpolated (the default).
    static bool Enabled();
    /// Turns interpolated drawing on or off.
    static void SetEnabled(bool enabled);
    /// How far (0..1) the frame's time is past the last physics step, in steps.
    static float Alpha();
    /// The pose to draw `t` at this frame: its own pose, moved along with its top-most ancestor (or itself)
    /// whose rigid body the last step moved.
    static void Of(const Transform& t, Vector3& outPosition, Quaternion& outRotation);
};

}  // namespace engine
