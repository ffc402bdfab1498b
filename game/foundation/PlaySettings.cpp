/*
 * Reads and writes the switches through the shared preference store and keeps no copy here, so
 * each getter asks the store again. The setters go through Write, which also advances the version
 * counter; those for sound, music and vibration then pass the value to the engine. Apply does that
 * hand-over for values already stored, leaving the counter alone.
 */
#include "game/foundation/PlaySettings.h"

#include "engine/platform/Audio.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Vibration.h"

namespace {

// A stored value other than 0 or 1 (a hand-edited file) reads as the default.
bool Read(const char* key, bool fallback) {
    const int v = engine::PreferenceStore::Shared().GetInt(key, fallback ? 1 : 0);
    // A stored 0 gives false, while a stored 7 gives the fallback.
    return v == 0 || v == 1 ? v == 1 : fallback;
}

// Held in memory only, so it starts at 0 in each run.
int version = 0;

void Write(const char* key, bool on) {
    engine::PreferenceStore::Shared().SetInt(key, on ? 1 : 0);
    // Counts writes, so storing the value already held advances it too.
    ++version;
}

}  // namespace

bool PlaySettings::Sound() {
    return Read(kSoundKey, true);
}
bool PlaySettings::Music() {
    return Read(kMusicKey, true);
}
bool PlaySettings::Vibration() {
    return Read(kVibrationKey, true);
}
bool PlaySettings::LeftHanded() {
    return Read(kLeftHandedKey, false);
}
bool PlaySettings::ReducedMotion() {
    return Read(kReducedMotionKey, false);
}

void PlaySettings::SetSound(bool on) {
    Write(kSoundKey, on);
    engine::Audio::SetSoundEnabled(on);
}
void PlaySettings::SetMusic(bool on) {
    Write(kMusicKey, on);
    engine::Audio::SetMusicEnabled(on);
}
void PlaySettings::SetVibration(bool on) {
    Write(kVibrationKey, on);
    engine::Vibration::SetEnabled(on);
}
void PlaySettings::SetLeftHanded(bool on) {
    Write(kLeftHandedKey, on);
}
void PlaySettings::SetReducedMotion(bool on) {
    Write(kReducedMotionKey, on);
}

int PlaySettings::Version() {
    return version;
}

void PlaySettings::Apply() {
    engine::Audio::SetSoundEnabled(Sound());
    engine::Audio::SetMusicEnabled(Music());
    engine::Vibration::SetEnabled(Vibration());
}
