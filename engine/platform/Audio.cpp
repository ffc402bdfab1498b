/*
 * Plays synthesized effects and a music loop through OpenAL, with all state in one static
 * AudioState. Open renders each effect into a buffer once; Play and PlayFlat then only attach a
 * buffer to a voice from NextVoice and start it. The music has a source of its own, which
 * UpdateMusic starts or stops to match the musicOn setting. A null context means closed, and calls
 * that need OpenAL return early on it. The state has no lock, so calls must not overlap on
 * different threads.
 */
#include "engine/platform/Audio.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <array>
#include <cstdint>
#include <vector>

#include "engine/platform/SoundSynth.h"

namespace engine {
namespace {

constexpr int kVoices = 12;
// Also the number of buffers, so the effects must be numbered from 0 up to Count; Music takes one
// of these buffers too.
constexpr int kEffects = static_cast<int>(SoundEffect::Count);

struct AudioState {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    std::array<ALuint, kEffects> buffers{};
    std::array<ALuint, kVoices> voices{};
    ALuint music = 0;
    int nextVoice = 0;
    int played = 0;
    bool soundOn = true;
    bool musicOn = true;
};

AudioState& State() {
    static AudioState state;
    return state;
}

// Compares the wanted state with the source's actual one, so a repeated call does not restart a
// loop that is already playing.
void UpdateMusic() {
    AudioState& s = State();
    if (s.context == nullptr)
        return;
    ALint playing = 0;
    alGetSourcei(s.music, AL_SOURCE_STATE, &playing);
    if (s.musicOn && playing != AL_PLAYING)
        alSourcePlay(s.music);
    else if (!s.musicOn && playing == AL_PLAYING)
        alSourceStop(s.music);
}

ALuint NextVoice() {
    AudioState& s = State();
    // A free voice if there is one, else the one that started longest ago.
    for (int i = 0; i < kVoices; ++i) {
        // With nextVoice at 11, voice 11 busy and voice 0 idle, the scan wraps to 0, returns it
        // and starts at 1 next time.
        const int index = (s.nextVoice + i) % kVoices;
        ALint state = 0;
        alGetSourcei(s.voices[static_cast<std::size_t>(index)], AL_SOURCE_STATE, &state);
        if (state != AL_PLAYING) {
            s.nextVoice = (index + 1) % kVoices;
            return s.voices[static_cast<std::size_t>(index)];
        }
    }
    const ALuint oldest = s.voices[static_cast<std::size_t>(s.nextVoice)];
    s.nextVoice = (s.nextVoice + 1) % kVoices;
    // OpenAL refuses a new buffer on a source that is still playing, so the voice must be stopped
    // before the caller sets one.
    alSourceStop(oldest);
    return oldest;
}

}  // namespace

bool Audio::Open(std::string& outWhy, const char* deviceName) {
    AudioState& s = State();
    if (s.context != nullptr)
        return true;
    s.device = alcOpenDevice(deviceName);
    if (s.device == nullptr) {
        outWhy =
            deviceName != nullptr ? std::string("no sound device called \"") + deviceName + "\"" : "no sound device";
        return false;
    }
    s.context = alcCreateContext(s.device, nullptr);
    if (s.context == nullptr || alcMakeContextCurrent(s.context) == ALC_FALSE) {
        outWhy = "the sound device would not start";
        if (s.context != nullptr)
            alcDestroyContext(s.context);
        alcCloseDevice(s.device);
        // Both fields go back to null: a leftover context would make IsOpen true and later Open
        // calls succeed with no sounds prepared.
        s.context = nullptr;
        s.device = nullptr;
        return false;
    }
    alGenBuffers(kEffects, s.buffers.data());
    for (int i = 0; i < kEffects; ++i) {
        const std::vector<float> samples = SoundSynth::Render(static_cast<SoundEffect>(i));
        std::vector<std::int16_t> pcm(samples.size());
        // Full scale 1.0 becomes 32000, just under the 16-bit limit of 32767; samples must stay
        // within about -1.02 to 1.02 to fit.
        for (std::size_t k = 0; k < samples.size(); ++k)
            pcm[k] = static_cast<std::int16_t>(samples[k] * 32000.0f);
        alBufferData(s.buffers[static_cast<std::size_t>(i)], AL_FORMAT_MONO16, pcm.data(),
                     static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)), SoundSynth::kSampleRate);
    }
    alGenSources(kVoices, s.voices.data());
    for (ALuint v : s.voices) {
        // Heard across the whole court, a little quieter far away.
        alSourcef(v, AL_REFERENCE_DISTANCE, 8.0f);
        // With OpenAL's default distance model the gain beyond 8 units is 8 / (8 + 0.6 * (d - 8)):
        // 0.4 at a distance of 28.
        alSourcef(v, AL_ROLLOFF_FACTOR, 0.6f);
    }
    alGenSources(1, &s.music);
    alSourcei(s.music, AL_BUFFER, static_cast<ALint>(s.buffers[static_cast<std::size_t>(SoundEffect::Music)]));
    alSourcei(s.music, AL_LOOPING, AL_TRUE);
    // Relative to the listener and left at position 0, the music does not fade as the listener
    // moves.
    alSourcei(s.music, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(s.music, AL_GAIN, 0.35f);
    s.played = 0;
    UpdateMusic();
    return true;
}

void Audio::Close() {
    AudioState& s = State();
    if (s.context == nullptr)
        return;
    // Sources go before buffers, because OpenAL will not delete a buffer still attached to a
    // source; the context goes before its device.
    alSourceStop(s.music);
    alDeleteSources(1, &s.music);
    alDeleteSources(kVoices, s.voices.data());
    alDeleteBuffers(kEffects, s.buffers.data());
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(s.context);
    alcCloseDevice(s.device);
    s.context = nullptr;
    s.device = nullptr;
}

bool Audio::IsOpen() {
    return State().context != nullptr;
}

void Audio::Play(SoundEffect effect, const Vector3& position, float volume) {
    AudioState& s = State();
    // Music has its own looping source, and Count is no sound: it would index past the last
    // buffer.
    if (s.context == nullptr || !s.soundOn || effect == SoundEffect::Music || effect == SoundEffect::Count)
        return;
    const ALuint voice = NextVoice();
    alSourcei(voice, AL_BUFFER, static_cast<ALint>(s.buffers[static_cast<std::size_t>(effect)]));
    // The voice may last have served PlayFlat, which makes it relative to the listener.
    alSourcei(voice, AL_SOURCE_RELATIVE, AL_FALSE);
    // OpenAL is right-handed: our +z (into the screen) is its -z.
    alSource3f(voice, AL_POSITION, position.x, position.y, -position.z);
    alSourcef(voice, AL_GAIN, volume);
    alSourcePlay(voice);
    ++s.played;
}

void Audio::PlayFlat(SoundEffect effect, float volume) {
    AudioState& s = State();
    if (s.context == nullptr || !s.soundOn || effect == SoundEffect::Music || effect == SoundEffect::Count)
        return;
    const ALuint voice = NextVoice();
    alSourcei(voice, AL_BUFFER, static_cast<ALint>(s.buffers[static_cast<std::size_t>(effect)]));
    alSourcei(voice, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(voice, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(voice, AL_GAIN, volume);
    alSourcePlay(voice);
    ++s.played;
}

void Audio::SetListener(const Vector3& position, const Vector3& forward, const Vector3& up) {
    if (State().context == nullptr)
        return;
    // OpenAL is right-handed: our +z is its -z.
    const ALfloat orientation[6] = {forward.x, forward.y, -forward.z, up.x, up.y, -up.z};
    alListener3f(AL_POSITION, position.x, position.y, -position.z);
    alListenerfv(AL_ORIENTATION, orientation);
}

void Audio::SetSoundEnabled(bool enabled) {
    // Only keeps new effects from starting; voices already playing run to their end.
    State().soundOn = enabled;
}

bool Audio::SoundEnabled() {
    return State().soundOn;
}

void Audio::SetMusicEnabled(bool enabled) {
    // The wish is kept even while closed, and Open acts on it through its own call to UpdateMusic.
    State().musicOn = enabled;
    UpdateMusic();
}

bool Audio::MusicEnabled() {
    return State().musicOn;
}

int Audio::PlayedCount() {
    return State().played;
}

}  // namespace engine
