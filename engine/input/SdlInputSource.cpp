// The desktop build reads its devices through SDL; the browser build has its own source.
#ifndef __EMSCRIPTEN__

#include "engine/input/SdlInputSource.h"

#include <SDL2/SDL.h>

#include "engine/reflect/Enum.h"

namespace engine {
namespace {

// Translates an SDL key code: the ASCII range by value, the function keys and keypad digits by
// offset, the rest one by one. A key without a counterpart becomes KeyCode::None.
KeyCode FromSdl(SDL_Keycode sym) {
    // Printable keys share their codes with ASCII on both sides.
    if (sym >= 8 && sym <= 127)
        return EnumOf<KeyCode>().IsDefined(sym) ? static_cast<KeyCode>(sym) : KeyCode::None;
    // SDL numbers F1 to F12 without gaps, so the offset carries over: SDLK_F3 lies two past
    // SDLK_F1 and gives F1 + 2. KeyCode must keep its function keys consecutive for this to hold.
    if (sym >= SDLK_F1 && sym <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (sym - SDLK_F1));
    // SDL places keypad 0 after keypad 9, so the run starts at 1 and 0 has its own case below.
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

// The signed 16-bit range reaches one step further below zero than above it. Separate divisors
// make both ends exact: -32768 gives -1 and 32767 gives 1.
float StickValue(Sint16 raw) {
    return raw < 0 ? static_cast<float>(raw) / 32768.0f : static_cast<float>(raw) / 32767.0f;
}

}  // namespace

// SDL counts subsystem starts, so this call is paired with the quit in the destructor. Pads that
// are already connected are announced by SDL as added events when the subsystem starts, which is
// why none is searched for here.
SdlInputSource::SdlInputSource(Window& window) : DeviceInputSource(window) {
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    window.AddListener(this);
}

// Stops listening first, so no event reaches a source that is being torn down, and closes the pad
// while its subsystem is still running.
SdlInputSource::~SdlInputSource() {
    window.RemoveListener(this);
    if (gamepad != nullptr)
        SDL_GameControllerClose(static_cast<SDL_GameController*>(gamepad));
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// The base class's factory is defined beside the desktop source, so callers get it without naming
// the SDL type.
std::unique_ptr<DeviceInputSource> DeviceInputSource::Create(Window& window) {
    return std::make_unique<SdlInputSource>(window);
}

// Mouse events come in window units from the top-left corner, and on a high-density display the
// drawable has more pixels than the window has units. With a 360 x 640 window and a 720 x 1280
// drawable, (90, 160) is scaled by 2 and flipped to (180, 960).
Vector2 SdlInputSource::ToPixels(float windowX, float windowY) const {
    const float sx = static_cast<float>(window.DrawableWidth()) / static_cast<float>(window.Width());
    const float sy = static_cast<float>(window.DrawableHeight()) / static_cast<float>(window.Height());
    return Vector2(windowX * sx, static_cast<float>(window.DrawableHeight()) - windowY * sy);
}

// SDL gives touch positions as fractions of the window from the top-left corner, so no window size
// is needed: in a 720 x 1280 drawable, (0.25, 0.25) becomes (180, 960).
Vector2 SdlInputSource::FingerToPixels(float normalisedX, float normalisedY) const {
    return Vector2(normalisedX * static_cast<float>(window.DrawableWidth()),
                   (1.0f - normalisedY) * static_cast<float>(window.DrawableHeight()));
}

void SdlInputSource::OpenGamepad(int deviceIndex) {
    // The first pad opened stays in use; others are ignored while it is connected.
    if (gamepad != nullptr || !SDL_IsGameController(deviceIndex))
        return;
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (pad == nullptr)
        return;
    gamepad = pad;
    // The device index serves for opening, but later events name the pad by its instance id, so
    // that is what must be kept.
    gamepadInstance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
}

void SdlInputSource::OnWindowEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // SDL also produces mouse events from touches and marks them with this id. The same
            // touch arrives as finger events, so handling both would count it twice.
            if (event.button.which == SDL_TOUCH_MOUSEID)
                break;
            // SDL numbers left, middle and right as 1, 2 and 3, while here left is 0, right is 1
            // and middle is 2. Other buttons give -1 and merely update the mouse position.
            const int button = event.button.button == SDL_BUTTON_LEFT    ? 0
                               : event.button.button == SDL_BUTTON_RIGHT ? 1
                               : event.button.button == 2                ? 2
                                                                         : -1;
            const Vector2 p = ToPixels(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            if (button < 0)
                MouseMoved(p);
            else
                MouseButton(button, event.type == SDL_MOUSEBUTTONDOWN, p);
            break;
        }
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID)
                MouseMoved(ToPixels(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
            break;
        case SDL_FINGERDOWN:
            FingerDown(event.tfinger.fingerId, FingerToPixels(event.tfinger.x, event.tfinger.y));
            break;
        case SDL_FINGERMOTION:
            FingerMoved(event.tfinger.fingerId, FingerToPixels(event.tfinger.x, event.tfinger.y));
            break;
        case SDL_FINGERUP:
            FingerUp(event.tfinger.fingerId);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Auto-repeat of a held key is no change of state, so it is dropped.
            if (event.key.repeat == 0)
                KeyChanged(FromSdl(event.key.keysym.sym), event.type == SDL_KEYDOWN);
            break;
        case SDL_CONTROLLERDEVICEADDED:
            // In an added event this field is a device index; in the removed and axis events below
            // it is an instance id.
            OpenGamepad(event.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (gamepad != nullptr && event.cdevice.which == gamepadInstance) {
                SDL_GameControllerClose(static_cast<SDL_GameController*>(gamepad));
                gamepad = nullptr;
                gamepadInstance = -1;
                // A pad that is gone sends no more axis events, so its last deflection would stay
                // held without this reset.
                stick = Vector2::Zero();
                StickMoved(stick);
            }
            break;
        case SDL_CONTROLLERAXISMOTION:
            // Instance ids are never negative, so while no pad is open the -1 here matches no
            // event.
            if (event.caxis.which != gamepadInstance)
                break;
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
                stick.x = StickValue(event.caxis.value);
            else if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
                stick.y = -StickValue(event.caxis.value);  // SDL counts down as positive
            // SDL reports one axis per event; the member keeps the other one, so the full pair is
            // passed on.
            StickMoved(stick);
            break;
        case SDL_WINDOWEVENT:
            // Releases that happen while another window has the focus do not arrive here, so
            // anything still held would stay stuck.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                ReleaseEverything();
            else if (event.window.event == SDL_WINDOWEVENT_LEAVE)
                MouseLeft();
            break;
        default:
            break;
    }
}

}  // namespace engine

#endif
