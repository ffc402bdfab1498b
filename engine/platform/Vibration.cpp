// The desktop build rumbles through SDL; the browser build's pulses are in BrowserVibration.cpp.
#ifndef __EMSCRIPTEN__

#include "engine/platform/Vibration.h"

#include <SDL.h>

#include <algorithm>

namespace engine {
namespace {

struct VibrationState {
    bool enabled = true;
    bool triedDevice = false;
    SDL_Haptic* haptic = nullptr;
    int pulses = 0;
};

VibrationState& State() {
    static VibrationState state;
    return state;
}

SDL_Haptic* Device() {
    VibrationState& s = State();
    if (s.triedDevice)
        return s.haptic;
    s.triedDevice = true;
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

void Vibration::Pulse(float seconds, float strength) {
    VibrationState& s = State();
    if (!s.enabled || !(seconds > 0.0f))
        return;
    ++s.pulses;
    if (SDL_Haptic* haptic = Device())
        SDL_HapticRumblePlay(haptic, std::clamp(strength, 0.0f, 1.0f),
                             static_cast<Uint32>(std::min(seconds, 2.0f) * 1000.0f));
}

void Vibration::SetEnabled(bool enabled) {
    State().enabled = enabled;
}

bool Vibration::Enabled() {
    return State().enabled;
}

int Vibration::PulseCount() {
    return State().pulses;
}

void Vibration::Close() {
    VibrationState& s = State();
    if (s.haptic != nullptr)
        SDL_HapticClose(s.haptic);
    s.haptic = nullptr;
    s.triedDevice = false;
}

}  // namespace engine

#endif
