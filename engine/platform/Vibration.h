#pragma once

namespace engine {

/// Short vibration pulses (a hit, a death) where the platform has a vibrator: on the desktop the first
/// force-feedback device SDL finds (a gamepad's rumble), none otherwise; the browser build can give its own.
/// Without one, or while turned off, a pulse does nothing.
class Vibration {
public:
    /// Vibrates for `seconds` at `strength` (0..1).
    static void Pulse(float seconds, float strength);
    /// Turns vibration on or off.
    static void SetEnabled(bool enabled);
    /// True while vibration is wanted.
    static bool Enabled();
    /// Number of pulses asked for while enabled, whether or not a device took them.
    static int PulseCount();
    /// Lets any opened device go.
    static void Close();
};

}  // namespace engine
