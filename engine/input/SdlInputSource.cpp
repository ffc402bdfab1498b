#include "engine/input/SdlInputSource.h"

#include <SDL2/SDL.h>

#include "engine/input/Screen.h"
#include "engine/reflect/Enum.h"

namespace engine {
namespace {

KeyCode FromSdl(SDL_Keycode sym) {
    // Printable keys share their codes with ASCII on both sides.
    if (sym >= 8 && sym <= 127)
        return EnumOf<KeyCode>().IsDefined(sym) ? static_cast<KeyCode>(sym) : KeyCode::None;
    if (sym >= SDLK_F1 && sym <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (sym - SDLK_F1));
    if (sym >= SDLK_KP_1 && sym <= SDLK_KP_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad1) + (sym - SDLK_KP_1));
    switch (sym) {
        case SDLK_KP_0:
            return KeyCode::Keypad0;
        case SDLK_KP_ENTER:
            return KeyCode::KeypadEnter;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_INSERT:
            return KeyCode::Insert;
        case SDLK_HOME:
            return KeyCode::Home;
        case SDLK_END:
            return KeyCode::End;
        case SDLK_PAGEUP:
            return KeyCode::PageUp;
        case SDLK_PAGEDOWN:
            return KeyCode::PageDown;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RALT:
            return KeyCode::RightAlt;
        case SDLK_LALT:
            return KeyCode::LeftAlt;
        default:
            return KeyCode::None;
    }
}

float StickValue(Sint16 raw) {
    return raw < 0 ? static_cast<float>(raw) / 32768.0f : static_cast<float>(raw) / 32767.0f;
}

}  // namespace

SdlInputSource::SdlInputSource(Window& window) : window(window) {
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    window.AddListener(this);
}

SdlInputSource::~SdlInputSource() {
    window.RemoveListener(this);
    if (gamepad != nullptr)
        SDL_GameControllerClose(static_cast<SDL_GameController*>(gamepad));
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

Vector2 SdlInputSource::ToPixels(float windowX, float windowY) const {
    const float sx = static_cast<float>(window.DrawableWidth()) / static_cast<float>(window.Width());
    const float sy = static_cast<float>(window.DrawableHeight()) / static_cast<float>(window.Height());
    return Vector2(windowX * sx, static_cast<float>(window.DrawableHeight()) - windowY * sy);
}

Vector2 SdlInputSource::FingerToPixels(float normalisedX, float normalisedY) const {
    return Vector2(normalisedX * static_cast<float>(window.DrawableWidth()),
                   (1.0f - normalisedY) * static_cast<float>(window.DrawableHeight()));
}

SdlInputSource::SourceFinger* SdlInputSource::FindFinger(std::int64_t sdlId) {
    for (int i = 0; i < fingerCount; ++i) {
        if (fingers[i].sdlId == sdlId)
            return &fingers[i];
    }
    return nullptr;
}

void SdlInputSource::ReleaseEverything() {
    if (state.primary.down) {
        state.primary.down = false;
        state.primary.cancelled = true;
    }
    for (int i = 0; i < fingerCount; ++i)
        fingers[i].lifted = true;
    cancelFingers = true;
    state.mouseButtons[1] = state.mouseButtons[2] = false;
    state.keys.reset();
    primaryLifted = false;
    primaryFresh = false;
}

void SdlInputSource::OpenGamepad(int deviceIndex) {
    if (gamepad != nullptr || !SDL_IsGameController(deviceIndex))
        return;
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (pad == nullptr)
        return;
    gamepad = pad;
    gamepadInstance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
}

void SdlInputSource::OnWindowEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID)
                break;
            const bool down = event.type == SDL_MOUSEBUTTONDOWN;
            const Vector2 p = ToPixels(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            state.hasPointer = true;
            state.pointerPosition = p;
            if (event.button.button == SDL_BUTTON_LEFT) {
                if (down && !state.primary.down) {
                    state.primary = InputFrame::Contact{true, p, false};
                    primaryIsFinger = false;
                    primaryFresh = true;
                    primaryLifted = false;
                } else if (!down && state.primary.down && !primaryIsFinger) {
                    state.primary.position = p;
                    // A click shorter than a frame still shows as down for one frame.
                    if (primaryFresh)
                        primaryLifted = true;
                    else
                        state.primary.down = false;
                }
            } else {
                const int button = event.button.button == SDL_BUTTON_RIGHT ? 1 : (event.button.button == 2 ? 2 : 0);
                if (button == 0)
                    break;
                if (down) {
                    state.mouseButtons[button] = true;
                    buttonFresh[button] = true;
                    buttonLifted[button] = false;
                } else if (buttonFresh[button]) {
                    buttonLifted[button] = true;
                } else {
                    state.mouseButtons[button] = false;
                }
            }
            break;
        }
        case SDL_MOUSEMOTION: {
            if (event.motion.which == SDL_TOUCH_MOUSEID)
                break;
            const Vector2 p = ToPixels(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
            state.hasPointer = true;
            state.pointerPosition = p;
            if (state.primary.down && !primaryIsFinger)
                state.primary.position = p;
            break;
        }
        case SDL_FINGERDOWN: {
            const Vector2 p = FingerToPixels(event.tfinger.x, event.tfinger.y);
            if (!state.primary.down && fingerCount == 0) {
                state.primary = InputFrame::Contact{true, p, false};
                primaryIsFinger = true;
                primaryFingerId = event.tfinger.fingerId;
                primaryFresh = true;
                primaryLifted = false;
            } else if (fingerCount < InputFrame::kMaxFingers && FindFinger(event.tfinger.fingerId) == nullptr) {
                fingers[fingerCount++] = SourceFinger{event.tfinger.fingerId, nextFingerId++, p, false, true};
            }
            break;
        }
        case SDL_FINGERMOTION: {
            const Vector2 p = FingerToPixels(event.tfinger.x, event.tfinger.y);
            if (state.primary.down && primaryIsFinger && primaryFingerId == event.tfinger.fingerId)
                state.primary.position = p;
            else if (SourceFinger* f = FindFinger(event.tfinger.fingerId))
                f->position = p;
            break;
        }
        case SDL_FINGERUP: {
            if (state.primary.down && primaryIsFinger && primaryFingerId == event.tfinger.fingerId) {
                if (primaryFresh)
                    primaryLifted = true;
                else
                    state.primary.down = false;
            } else if (SourceFinger* f = FindFinger(event.tfinger.fingerId)) {
                f->lifted = true;
            }
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (event.key.repeat != 0)
                break;
            const KeyCode key = FromSdl(event.key.keysym.sym);
            if (key == KeyCode::None)
                break;
            const auto index = static_cast<std::size_t>(key);
            if (event.type == SDL_KEYDOWN) {
                state.SetKey(key, true);
                keysFresh.set(index);
                keysLifted.reset(index);
            } else if (keysFresh.test(index)) {
                keysLifted.set(index);
            } else {
                state.SetKey(key, false);
            }
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            OpenGamepad(event.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (gamepad != nullptr && event.cdevice.which == gamepadInstance) {
                SDL_GameControllerClose(static_cast<SDL_GameController*>(gamepad));
                gamepad = nullptr;
                gamepadInstance = -1;
                state.leftStick = Vector2::Zero();
            }
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (event.caxis.which != gamepadInstance)
                break;
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
                state.leftStick.x = StickValue(event.caxis.value);
            else if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
                state.leftStick.y = -StickValue(event.caxis.value);  // SDL counts down as positive
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                ReleaseEverything();
            else if (event.window.event == SDL_WINDOWEVENT_LEAVE)
                state.hasPointer = false;
            break;
        default:
            break;
    }
}

void SdlInputSource::Fill(InputFrame& frame) {
    Screen::SetSize(window.DrawableWidth(), window.DrawableHeight());
    Screen::SetDpi(window.Dpi());

    frame = state;
    frame.fingerCount = 0;
    for (int i = 0; i < fingerCount; ++i) {
        const SourceFinger& f = fingers[i];
        // A finger lifted before it was ever reported shows for this one frame; a cancelled one says so.
        if (!f.lifted || f.fresh || cancelFingers)
            frame.AddFinger(f.id, f.position, f.lifted && cancelFingers);
    }

    // What was reported once may now come up.
    state.primary.cancelled = false;
    if (primaryLifted)
        state.primary.down = false;
    primaryLifted = false;
    primaryFresh = false;
    int kept = 0;
    for (int i = 0; i < fingerCount; ++i) {
        if (fingers[i].lifted && !(fingers[i].fresh && !cancelFingers))
            continue;
        fingers[i].fresh = false;
        fingers[kept++] = fingers[i];
    }
    fingerCount = kept;
    cancelFingers = false;
    for (int b = 1; b < 3; ++b) {
        if (buttonLifted[b])
            state.mouseButtons[b] = false;
        buttonLifted[b] = false;
        buttonFresh[b] = false;
    }
    state.keys &= ~keysLifted;
    keysLifted.reset();
    keysFresh.reset();
}

}  // namespace engine
