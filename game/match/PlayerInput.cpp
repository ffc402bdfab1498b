#include "game/match/PlayerInput.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/scene/Systems.h"

ENGINE_REGISTER(PlayerInput, "game.match") {
    Field("joystickRatio", &PlayerInput::joystickRatio);
}

engine::Vector2 PlayerInput::deltaPosition;
bool PlayerInput::up = false;
engine::Vector2 PlayerInput::position;
engine::Vector2 PlayerInput::direction;

PlayerInput::PlayerInput() {
    // The steering state outlives every scene: a new run (or test) must not start with the last one's finger.
    static const bool registered = [] {
        engine::Systems::RegisterReset(&PlayerInput::ResetStatics);
        return true;
    }();
    (void)registered;
    OnRelease.Add([] {});
    OnDrag.Add([](engine::Vector2) {});
    OnDirection.Add([](engine::Vector2) {});
    OnJoystickDirection.Add([](engine::Vector2) {});
}

void PlayerInput::ResetStatics() {
    deltaPosition = engine::Vector2::Zero();
    up = false;
    position = engine::Vector2::Zero();
    direction = engine::Vector2::Zero();
}

void PlayerInput::Update() {
    up = false;
    if (engine::Input::TouchCount() == 0)
        return;
    const engine::Touch touch = engine::Input::GetTouch(0);
    switch (touch.phase) {
        case engine::TouchPhase::Began:
            position = touch.position;
            startPosition = touch.position;
            joystickPosition = touch.position;
            break;
        case engine::TouchPhase::Moved:
        case engine::TouchPhase::Stationary: {
            position = touch.position;
            deltaPosition = touch.deltaPosition;
            OnDrag.Invoke(position);
            OnDirection.Invoke(deltaPosition);
            const float w = static_cast<float>(std::max(engine::Screen::Width(), engine::Screen::Height()));
            direction = (joystickPosition - position) / (joystickRatio * w);
            const float length = direction.Magnitude();
            if (length > 1.0f)
                direction = direction / length;
            OnJoystickDirection.Invoke(direction);
            break;
        }
        case engine::TouchPhase::Ended:
            direction = engine::Vector2::Zero();
            up = true;
            OnRelease.Invoke();
            break;
        case engine::TouchPhase::Canceled:
            // The finger was taken away, not lifted: the character stops, but nothing is thrown.
            direction = engine::Vector2::Zero();
            break;
    }
}
