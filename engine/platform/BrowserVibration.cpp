// The browser build's vibration: the page's Vibration API (phones that have one; strength is not offered
// there, only the length). The desktop's is Vibration.cpp.
#ifdef __EMSCRIPTEN__

#include <algorithm>

#include <emscripten/html5.h>

#include "engine/platform/Vibration.h"

namespace engine {
namespace {

struct VibrationState {
    bool enabled = true;
    int pulses = 0;
};

VibrationState& State() {
    static VibrationState state;
    return state;
}

}  // namespace

void Vibration::Pulse(float seconds, float) {
    VibrationState& s = State();
    if (!s.enabled || !(seconds > 0.0f))
        return;
    ++s.pulses;
    emscripten_vibrate(static_cast<int>(std::min(seconds, 2.0f) * 1000.0f));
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
    emscripten_vibrate(0);
}

}  // namespace engine

#endif
