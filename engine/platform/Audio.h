#pragma once

#include <string>

#include "engine/math/Vector3.h"
#include "engine/platform/SoundEffect.h"

namespace engine {

/// Sound output on OpenAL: the synthesized effects played at positions in the world (heard from the listener,
/// normally the camera), and the music loop. Without a sound device (headless runs, CI, a machine without one)
/// it stays closed and every call does nothing: silence is not an error. Playing never allocates: the effects
/// are made and uploaded when the device opens, and a fixed set of voices is reused (the oldest gives way).
class Audio {
public:
    /// Opens the default output device (or `deviceName`) and prepares every sound; false, with the reason,
    /// when there is none (then the game is silent).
    static bool Open(std::string& outWhy, const char* deviceName = nullptr);
    /// Stops everything and lets the device go.
    static void Close();
    /// True while a device is open.
    static bool IsOpen();

    /// Plays an effect at a world position.
    static void Play(SoundEffect effect, const Vector3& position, float volume = 1.0f);
    /// Plays an effect with no position (interface sounds), at the listener.
    static void PlayFlat(SoundEffect effect, float volume = 1.0f);
    /// Where the listener is and which way it faces.
    static void SetListener(const Vector3& position, const Vector3& forward, const Vector3& up);

    /// Turns the sound effects on or off.
    static void SetSoundEnabled(bool enabled);
    /// True while effects are heard.
    static bool SoundEnabled();
    /// Turns the music loop on or off (it plays while on and a device is open).
    static void SetMusicEnabled(bool enabled);
    /// True while the music is wanted.
    static bool MusicEnabled();
    /// Number of effects played since the device opened (what a test or a benchmark can count).
    static int PlayedCount();
};

}  // namespace engine
