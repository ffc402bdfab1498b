/*
 * Turns pointer drags into a clamped pitch and yaw. Start loads both from the rotation; while the
 * button is held, Update adds each frame's movement to them and writes the result back. `written`
 * remembers the rotation last read or set here, which lets a press detect a turn made elsewhere.
 */
#include "game/kit/camera/VexClampedObjectRotationWithTouchAndMouse.h"

#include <cmath>

#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

ENGINE_REGISTER(VexClampedObjectRotationWithTouchAndMouse, "game.kit") {
    Field("sensitivityX", &VexClampedObjectRotationWithTouchAndMouse::sensitivityX);
    Field("sensitivityY", &VexClampedObjectRotationWithTouchAndMouse::sensitivityY);
    Field("minX", &VexClampedObjectRotationWithTouchAndMouse::minX);
    Field("maxX", &VexClampedObjectRotationWithTouchAndMouse::maxX);
    Field("minY", &VexClampedObjectRotationWithTouchAndMouse::minY);
    Field("maxY", &VexClampedObjectRotationWithTouchAndMouse::maxY);
}

float VexClampedObjectRotationWithTouchAndMouse::ClampAngle(float angle, float from, float to) {
    const float lo = engine::Mathf::Min(from, to);
    const float hi = engine::Mathf::Max(from, to);
    // NaN or infinity would spread through the arithmetic, so it is replaced by 0, or by the end
    // nearest 0: a range of 10 to 50 gives 10.
    if (!std::isfinite(angle))
        return engine::Mathf::Clamp(0.0f, lo, hi);
    // The equivalent of `angle` in [lo, lo + 360).
    const float a = lo + engine::Mathf::Repeat(angle - lo, 360.0f);
    // For -30 to 30, an angle of 350 becomes -10 and is returned here.
    if (hi - lo >= 360.0f || a <= hi)
        return a;
    const float aboveHi = a - hi;
    const float belowLo = lo + 360.0f - a;
    // For -30 to 30, an angle of 300 is 270 above the top but 30 below the bottom, so the result
    // is -30. A tie goes to the upper end.
    return aboveHi <= belowLo ? hi : lo;
}

float VexClampedObjectRotationWithTouchAndMouse::ClampField(float angle, float from, float to) {
    const float lo = engine::Mathf::Min(from, to);
    const float hi = engine::Mathf::Max(from, to);
    if (!std::isfinite(angle))
        return engine::Mathf::Clamp(0.0f, lo, hi);
    // The fields move continuously, so a long drag past an end stays at that end rather than wrapping round.
    if (hi - lo >= 360.0f)
        return lo + engine::Mathf::Repeat(angle - lo, 360.0f);
    // With -30 to 30, a drag reaching 200 stays at 30, where ClampAngle would jump to -30.
    return engine::Mathf::Clamp(angle, lo, hi);
}

void VexClampedObjectRotationWithTouchAndMouse::ReadAngles() {
    // Read-back angles lie in [0, 360): each is taken as the equivalent angle in its range (or the nearer end).
    const engine::Vector3 e = GetTransform()->EulerAngles();
    pitch = ClampAngle(e.x, minX, maxX);
    yaw = ClampAngle(e.y, minY, maxY);
    written = GetTransform()->Rotation();
}

void VexClampedObjectRotationWithTouchAndMouse::Start() {
    ReadAngles();
}

void VexClampedObjectRotationWithTouchAndMouse::Update() {
    if (engine::Input::GetMouseButtonDown(0)) {
        // Starting from the press position keeps the pointer's travel before the press out of the
        // first delta.
        lastPos = engine::Input::MousePosition();
        if (!(GetTransform()->Rotation() == written))
            ReadAngles();
    }
    if (!engine::Input::GetMouseButton(0))
        return;
    const engine::Vector3 p = engine::Input::MousePosition();
    delta = p - lastPos;
    const float dt = engine::Time::DeltaTime();
    // With a frame time of 0.02, a sensitivity of 5 and 10 pixels upward, the pitch drops by 1
    // degree.
    pitch = ClampField(pitch - dt * delta.y * sensitivityY, minX, maxX);
    yaw = ClampField(dt * delta.x * sensitivityX + yaw, minY, maxY);
    GetTransform()->SetEulerAngles({pitch, yaw, 0.0f});
    // Read back after setting, so the comparison at the next press is against the transform's own
    // value.
    written = GetTransform()->Rotation();
    lastPos = p;
}
