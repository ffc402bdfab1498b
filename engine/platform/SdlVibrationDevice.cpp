// The desktop build rumbles through SDL; the browser build's vibrator is in BrowserVibration.cpp.
#ifndef __EMSCRIPTEN__

#include <SDL.h>

#include "engine/platform/VibrationDevice.h"

namespace engine {
namespace {

struct DeviceState {
    bool tried = false;
    SDL_Haptic* haptic = nullptr;
};

DeviceState& State() {
    static DeviceState state;
    return state;
}

SDL_Haptic* Device() {
    DeviceState& s = State();
    if (s.tried)
        return s.haptic;
    s.tried = true;
    // Only where SDL is already running (a window): a headless run never starts a device for this.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0 || SDL_NumHaptics() < 1)
        return nullptr;
    s.haptic = SDL_HapticOpen(0);
    if (s.haptic != nullptr && SDL_HapticRumbleInit(s.haptic) != 0) {
        SDL_HapticClose(s.haptic);
        s.haptic = nullptr;
    }
    return s.haptic;
}

}  // namespace

void VibrationDevice::Rumble(int milliseconds, float strength) {
    if (SDL_Haptic* haptic = Device())
        SDL_HapticRumblePlay(haptic, strength, static_cast<Uint32>(milliseconds));
}

void VibrationDevice::Release() {
    DeviceState& s = State();
    if (s.haptic != nullptr)
        SDL_HapticClose(s.haptic);
    s.haptic = nullptr;
    s.tried = false;
}

}  // namespace engine

#endif
