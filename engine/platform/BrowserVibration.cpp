// The browser build's vibrator: the page's Vibration API (phones that have one; strength is not offered there,
// only the length). The desktop's is SdlVibrationDevice.cpp.
#ifdef __EMSCRIPTEN__

#include <emscripten/html5.h>

#include "engine/platform/VibrationDevice.h"

namespace engine {

void VibrationDevice::Rumble(int milliseconds, float) {
    emscripten_vibrate(milliseconds);
}

void VibrationDevice::Release() {
    emscripten_vibrate(0);
}

}  // namespace engine

#endif
