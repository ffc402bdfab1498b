#pragma once

#include "engine/math/Vector3.h"
#include "engine/physics/Rigidbody.h"

/// Small operations on rigid bodies: a ballistic throw, stopping and freezing.
class KelRigidbodyExt {
public:
    /// Holds only static members.
    KelRigidbodyExt() = delete;

    /// Adds a velocity change that sends `body` on a ballistic arc towards `target`, launched at `angle` degrees
    /// of elevation, under the physics world's gravity at the moment of the call. The height difference only
    /// lengthens or shortens the horizontal distance by h / tan(angle); drag is not accounted for; the current
    /// velocity is kept. A target straight above or below, or one the formula cannot reach, adds nothing.
    static void ThrowAt(engine::Rigidbody& body, engine::Vector3 target, float angle);
    /// Sets the linear velocity to zero, then the angular velocity.
    static void ResetVelocity(engine::Rigidbody& body);
    /// Freezes position and rotation on every axis.
    static void Lock(engine::Rigidbody& body);
};
