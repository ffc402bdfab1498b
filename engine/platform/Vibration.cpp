/*
 * Filters and counts pulse requests before passing them to the platform's device, keeping the
 * on/off switch and the count in one process-wide state.
 */
#include "engine/platform/Vibration.h"

#include <algorithm>

#include "engine/platform/VibrationDevice.h"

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

void Vibration::Pulse(float seconds, float strength) {
    VibrationState& s = State();
    // Written as a negated comparison so that NaN is rejected along with zero and negative
    // lengths.
    if (!s.enabled || !(seconds > 0.0f))
        return;
    ++s.pulses;
    // At most 2 s: 0.5 becomes 500 ms, 10 becomes 2000 ms.
    VibrationDevice::Rumble(static_cast<int>(std::min(seconds, 2.0f) * 1000.0f), std::clamp(strength, 0.0f, 1.0f));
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
    VibrationDevice::Release();
}

}  // namespace engine
