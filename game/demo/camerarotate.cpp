/*
 * Adds up the turns asked for by the keys and the mouse in one frame and applies the sum as a
 * single rotation.
 */
#include "game/demo/camerarotate.h"

#include "engine/input/Input.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

ENGINE_REGISTER(camerarotate, "game.demo") {}

void camerarotate::Update() {
    const float step = kDegreesPerSecond * engine::Time::DeltaTime();
    float turn = 0.0f;
    if (engine::Input::GetKey(engine::KeyCode::A))
        turn += step;
    if (engine::Input::GetKey(engine::KeyCode::D))
        turn -= step;
    // Only the sign of the axis counts, so a fast movement turns no faster than a slow one. A with
    // a rightward mouse gives 180 degrees per second, while D with it cancels to 0.
    const float mouseX = engine::Input::GetAxis("Mouse X");
    if (mouseX > 0.0f)
        turn += step;
    if (mouseX < 0.0f)
        turn -= step;
    if (turn != 0.0f)
        GetTransform()->Rotate(engine::Vector3::Up(), turn, engine::Space::Self);
}
