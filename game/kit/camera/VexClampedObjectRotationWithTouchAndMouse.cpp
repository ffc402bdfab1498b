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
    if (!std::isfinite(angle))
        return engine::Mathf::Clamp(0.0f, lo, hi);
    // The equivalent of `angle` in [lo, lo + 360).
    const float a = lo + engine::Mathf::Repeat(angle - lo, 360.0f);
    if (hi - lo >= 360.0f || a <= hi)
        return a;
    const float aboveHi = a - hi;
    const float belowLo = lo + 360.0f - a;
    return aboveHi <= belowLo ? hi : lo;
}

void VexClampedObjectRotationWithTouchAndMouse::ReadAngles() {
    const engine::Vector3 e = GetTransform()->EulerAngles();
    // Read back in [0, 360): as signed angles, so that ranges around 0 work.
    pitch = engine::Mathf::DeltaAngle(0.0f, e.x);
    yaw = engine::Mathf::DeltaAngle(0.0f, e.y);
    written = GetTransform()->Rotation();
}

void VexClampedObjectRotationWithTouchAndMouse::Start() {
    ReadAngles();
}

void VexClampedObjectRotationWithTouchAndMouse::Update() {
    if (engine::Input::GetMouseButtonDown(0)) {
        lastPos = engine::Input::MousePosition();
        if (!(GetTransform()->Rotation() == written))
            ReadAngles();
    }
    if (!engine::Input::GetMouseButton(0))
        return;
    const engine::Vector3 p = engine::Input::MousePosition();
    delta = p - lastPos;
    const float dt = engine::Time::DeltaTime();
    pitch = ClampAngle(pitch - dt * delta.y * sensitivityY, minX, maxX);
    yaw = ClampAngle(dt * delta.x * sensitivityX + yaw, minY, maxY);
    GetTransform()->SetEulerAngles({pitch, yaw, 0.0f});
    written = GetTransform()->Rotation();
    lastPos = p;
}
