#pragma once

// Private to engine/platform: the vibrator behind Vibration, one per build (SDL's force feedback on the desktop
// in SdlVibrationDevice.cpp, the page's Vibration API in BrowserVibration.cpp).

namespace engine {

/// The platform's vibrator, for Vibration (which decides whether a pulse is wanted and counts it).
class VibrationDevice {
public:
    /// Vibrates for `milliseconds` at `strength` (0..1) where there is a vibrator; nothing otherwise.
    static void Rumble(int milliseconds, float strength);
    /// Stops any vibration and lets an opened device go.
    static void Release();
};

}  // namespace engine
