/*
 * Takes the object's Euler angles once at start, then advances the yaw in that copy and writes all
 * three angles back each frame, so a rotation set elsewhere is overwritten.
 */
#include "game/demo/Rotate.h"

#include "engine/math/Mathf.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

ENGINE_REGISTER(Rotate, "game.demo") {
    Field("angle", &Rotate::angle);
}

void Rotate::Start() {
    angle = GetTransform()->EulerAngles();
}

void Rotate::Update() {
    // With a frame of 0.02 seconds the step is 2 degrees, so a yaw of 359 wraps to 1.
    angle.y = engine::Mathf::Repeat(angle.y + engine::Time::DeltaTime() * kDegreesPerSecond, 360.0f);
    GetTransform()->SetEulerAngles(angle);
}
