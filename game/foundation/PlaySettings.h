#pragma once

/// The player's settings, kept in the preference store: sound effects, music, vibration, a left-handed HUD and
/// reduced motion. Reading gives the stored value (on by default for sound, music and vibration, off for the
/// other two); writing stores it at once and hands the sound and vibration switches to the engine.
class PlaySettings {
public:
    /// Preference keys, one int (0 or 1) each.
    static constexpr const char* kSoundKey = "Settings.Sound";
    static constexpr const char* kMusicKey = "Settings.Music";
    static constexpr const char* kVibrationKey = "Settings.Vibration";
    static constexpr const char* kLeftHandedKey = "Settings.LeftHanded";
    static constexpr const char* kReducedMotionKey = "Settings.ReducedMotion";

    static bool Sound();
    static bool Music();
    static bool Vibration();
    static bool LeftHanded();
    static bool ReducedMotion();
    static void SetSound(bool on);
    static void SetMusic(bool on);
    static void SetVibration(bool on);
    static void SetLeftHanded(bool on);
    static void SetReducedMotion(bool on);
    /// Grows by one on every change, so a display can notice one without reading the store every frame.
    static int Version();
    /// Hands the stored sound, music and vibration switches to the engine (at level start).
    static void Apply();
};
