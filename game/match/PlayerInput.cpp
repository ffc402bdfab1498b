#include "game/match/PlayerInput.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Systems.h"
#include "engine/scene/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

ENGINE_REGISTER(PlayerInput, "game.match") {
    Field("joystickRatio", &PlayerInput::joystickRatio, 0.01f, 1.0f);
    Field("deadZoneInches", &PlayerInput::deadZoneInches, 0.0f, 1.0f);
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
    const int count = engine::Input::TouchCount();
    if (steeringFinger >= 0) {
        for (int i = 0; i < count; ++i) {
            const engine::Touch touch = engine::Input::GetTouch(i);
            if (touch.fingerId == steeringFinger) {
                Steer(touch);
                return;
            }
        }
        // The source lost the finger without ending it (a cleared input state): nothing steers any more.
        steeringFinger = -1;
        direction = engine::Vector2::Zero();
    }
    // A finger that goes down while the game is paused is for the pause overlay, not for steering: lifting it
    // must not throw.
    if (engine::Time::TimeScale() == 0.0f)
        return;
    for (int i = 0; i < count; ++i) {
        const engine::Touch touch = engine::Input::GetTouch(i);
        if (touch.phase == engine::TouchPhase::Began && !BeganOnAButton(touch)) {
            Steer(touch);
            return;
        }
    }
}

bool PlayerInput::BeganOnAButton(const engine::Touch& touch) {
    // The event system has already sent this frame's presses, so it knows what the finger went down on.
    const engine::EventSystem* events = engine::EventSystem::Current();
    engine::GameObject* pressed = events != nullptr ? events->PressedObject(touch.fingerId) : nullptr;
    return pressed != nullptr && pressed->GetComponent<engine::Button>() != nullptr;
}

float PlayerInput::DeadZonePixels() const {
    return deadZoneInches * engine::Screen::Dpi();
}

void PlayerInput::Steer(const engine::Touch& touch) {
    switch (touch.phase) {
        case engine::TouchPhase::Began:
            steeringFinger = touch.fingerId;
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
            const engine::Vector2 pull = joystickPosition - position;
            if (pull.Magnitude() < DeadZonePixels()) {
                // A resting fingertip wobbles by a pixel or two; that is no pull.
                direction = engine::Vector2::Zero();
            } else {
                const float w = static_cast<float>(std::max(engine::Screen::Width(), engine::Screen::Height()));
                direction = pull / (joystickRatio * w);
                const float length = direction.Magnitude();
                if (length > 1.0f)
                    direction = direction / length;
            }
            OnJoystickDirection.Invoke(direction);
            break;
        }
        case engine::TouchPhase::Ended:
            steeringFinger = -1;
            direction = engine::Vector2::Zero();
            up = true;
            OnRelease.Invoke();
            break;
        case engine::TouchPhase::Canceled:
            // The finger was taken away, not lifted: the character stops, but nothing is thrown.
            steeringFinger = -1;
            direction = engine::Vector2::Zero();
            break;
    }
}
