#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

/// Turns its object while the primary pointer (mouse button 0, or the first finger) is dragged: dragging up
/// lowers the pitch, dragging right raises the yaw, each clamped to its range, and the roll becomes 0. The
/// pixel movement is multiplied by the frame time and the sensitivity.
///
/// Pitch and yaw are kept in fields rather than read back from the rotation each frame: read-back angles lie in
/// [0, 360) with the pitch folded into [0, 90] or [270, 360), which would flip a pitch range past 90 degrees.
/// They are read from the rotation at start (each brought into its range by ClampAngle), and again at a press
/// when something else turned the object; a drag then moves them continuously between the ends of the ranges.
class VexClampedObjectRotationWithTouchAndMouse : public engine::Component {
    ENGINE_TYPE(VexClampedObjectRotationWithTouchAndMouse, engine::Component)
public:
    /// `angle` limited to the range between `from` and `to` (in either order) in degrees, treating angles that
    /// differ by whole turns as the same: an equivalent angle inside the range is returned as it lies in the
    /// range, one outside goes to the nearer end. A range of a whole turn or more only wraps.
    static float ClampAngle(float angle, float from, float to);

    /// The current pitch in degrees.
    float Pitch() const { return pitch; }
    /// The current yaw in degrees.
    float Yaw() const { return yaw; }

protected:
    /// Reads the rotation into the pitch and yaw fields.
    void Start() override;
    /// Turns the object by this frame's drag.
    void Update() override;

private:
    void ReadAngles();
    static float ClampField(float angle, float from, float to);

    float sensitivityX = 5.0f;
    float sensitivityY = 5.0f;
    float minX = 0.0f;
    float maxX = 0.0f;
    float minY = 0.0f;
    float maxY = 0.0f;
    engine::Vector3 delta;
    engine::Vector3 lastPos;
    float pitch = 0.0f;
    float yaw = 0.0f;
    engine::Quaternion written;
};
