/*
 * Builds each sound as a vector of mono float samples by layering short pieces. Render picks a
 * recipe, and Sweep and Hiss each add one shaped tone or noise burst into the shared output
 * vector, lengthening it when a piece runs past the end, so overlapping pieces mix. Effects are
 * clipped to -1..1 at the end, while the music loop has its own builder with a fixed length and
 * returns directly.
 */
#include "engine/platform/SoundSynth.h"

#include <cmath>
#include <cstdint>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kRate = static_cast<float>(SoundSynth::kSampleRate);

// A small fixed-seed noise source, so sounds never touch the game's random generator.
class Noise {
public:
    float Next() {
        // Unsigned wrap-around is part of the generator: the state steps modulo 2^32.
        state = state * 1664525u + 1013904223u;
        // The top 24 bits fit a float exactly, so the result runs from -1 up to just below 1.
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
    }

private:
    std::uint32_t state = 0x2545F491u;
};

// Attack, then an exponential fall to silence by the end.
float Envelope(float t, float length, float attack) {
    // Requires attack < length, since the fall divides by their difference. Halfway through the
    // fall the level is exp(-2.5) * 0.5, about 0.04; the (1 - rest) factor brings it to exactly
    // zero at the end, which avoids a click.
    if (t < attack)
        return t / attack;
    const float rest = (t - attack) / (length - attack);
    return std::exp(-5.0f * rest) * (1.0f - rest);
}

// A tone sweeping from `from` to `to` Hz over `length` seconds, added into `out` from `start`.
void Sweep(std::vector<float>& out, float start, float length, float from, float to, float gain, float attack = 0.005f,
           bool square = false) {
    const int first = static_cast<int>(start * kRate);
    const int count = static_cast<int>(length * kRate);
    // Only ever grows the buffer, so a shorter piece added later leaves the tail of a longer one
    // alone.
    if (out.size() < static_cast<std::size_t>(first + count))
        out.resize(static_cast<std::size_t>(first + count), 0.0f);
    float phase = 0.0f;
    for (int i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float f = from + (to - from) * (t / length);
        // The phase is summed step by step because the frequency changes; computing sin(2 * pi * f
        // * t) from the current f would sweep at the wrong rate.
        phase += 2.0f * kPi * f / kRate;
        float s = std::sin(phase);
        if (square)
            s = s > 0.0f ? 0.6f : -0.6f;
        out[static_cast<std::size_t>(first + i)] += gain * s * Envelope(t, length, attack);
    }
}

// Low-passed noise (a one-pole filter whose cut-off moves from `from` to `to`), added into `out`.
void Hiss(std::vector<float>& out, float start, float length, float from, float to, float gain, float attack) {
    const int first = static_cast<int>(start * kRate);
    const int count = static_cast<int>(length * kRate);
    if (out.size() < static_cast<std::size_t>(first + count))
        out.resize(static_cast<std::size_t>(first + count), 0.0f);
    // A fresh generator per call, so each burst starts from the same seed whatever was rendered
    // before.
    Noise noise;
    float y = 0.0f;
    for (int i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float cutoff = from + (to - from) * (t / length);
        // Turns the cut-off into the filter's step: 600 Hz gives about 0.16 (dull), 4000 Hz about
        // 0.68 (bright).
        const float k = 1.0f - std::exp(-2.0f * kPi * cutoff / kRate);
        y += k * (noise.Next() - y);
        out[static_cast<std::size_t>(first + i)] += gain * y * Envelope(t, length, attack);
    }
}

// Equal temperament: 12 gives 880 Hz, -12 gives 220 Hz.
float Note(int semitonesFromA4) {
    return 440.0f * std::pow(2.0f, static_cast<float>(semitonesFromA4) / 12.0f);
}

// Two bars of a bass line and soft chords at 120 beats a minute; every note ends inside the loop, so the
// loop's end is silent where its start is.
std::vector<float> Music() {
    constexpr float kBeat = 0.5f;
    // 8 beats of 0.5 s at 22050 Hz make 88200 samples.
    std::vector<float> out(static_cast<std::size_t>(8 * kBeat * kRate), 0.0f);
    const int bass[8] = {-33, -33, -28, -28, -31, -31, -26, -29};  // A1 A1 D2 D2 B1 B1 E2 C#2
    const int chords[4][3] = {{0, 3, 7}, {5, 9, 12}, {2, 5, 9}, {7, 11, 14}};
    for (int beat = 0; beat < 8; ++beat) {
        Sweep(out, beat * kBeat, kBeat * 0.9f, Note(bass[beat]), Note(bass[beat]), 0.35f, 0.01f);
        if (beat % 2 == 0) {
            // A chord lasts 0.9 s of its two beats, so the last one, starting at 3.0 s, is over at
            // 3.9 s.
            for (int n : chords[beat / 2])
                Sweep(out, beat * kBeat, kBeat * 1.8f, Note(n - 12), Note(n - 12), 0.08f, 0.05f);
        }
        Hiss(out, beat * kBeat + kBeat * 0.5f, 0.06f, 9000.0f, 6000.0f, 0.06f, 0.002f);
    }
    // Pins the loop to its exact length, as the helpers above may only lengthen the buffer.
    out.resize(static_cast<std::size_t>(8 * kBeat * kRate));
    return out;
}

}  // namespace

std::vector<float> SoundSynth::Render(SoundEffect effect) {
    std::vector<float> out;
    switch (effect) {
        case SoundEffect::Pickup:
            Sweep(out, 0.0f, 0.09f, Note(3), Note(10), 0.5f);
            // Starts 0.02 s before the first tone ends, so the two blend into one rising chirp.
            Sweep(out, 0.07f, 0.12f, Note(10), Note(15), 0.4f);
            break;
        case SoundEffect::Throw:
            Hiss(out, 0.0f, 0.25f, 600.0f, 4000.0f, 0.9f, 0.06f);
            break;
        case SoundEffect::Bounce:
            Sweep(out, 0.0f, 0.08f, 220.0f, 120.0f, 0.7f, 0.002f);
            Hiss(out, 0.0f, 0.03f, 3000.0f, 1000.0f, 0.3f, 0.001f);
            break;
        case SoundEffect::Hit:
            Hiss(out, 0.0f, 0.18f, 5000.0f, 500.0f, 1.0f, 0.001f);
            Sweep(out, 0.0f, 0.2f, 160.0f, 60.0f, 0.8f, 0.002f);
            break;
        case SoundEffect::HeartLost:
            Sweep(out, 0.0f, 0.14f, Note(7), Note(7), 0.4f, 0.005f, true);
            Sweep(out, 0.12f, 0.22f, Note(2), Note(1), 0.4f, 0.005f, true);
            break;
        case SoundEffect::Stun:
            // Four falling chirps, 0.07 s apart and each a semitone below the one before.
            for (int i = 0; i < 4; ++i)
                Sweep(out, 0.07f * static_cast<float>(i), 0.08f, Note(24 - i), Note(20 - i), 0.25f);
            break;
        case SoundEffect::Death:
            Sweep(out, 0.0f, 0.7f, 400.0f, 70.0f, 0.6f, 0.01f, true);
            Hiss(out, 0.0f, 0.4f, 2000.0f, 200.0f, 0.4f, 0.005f);
            break;
        case SoundEffect::Win:
            for (int i = 0; i < 4; ++i) {
                const int notes[4] = {0, 4, 7, 12};
                Sweep(out, 0.11f * static_cast<float>(i), i == 3 ? 0.5f : 0.16f, Note(notes[i]), Note(notes[i]), 0.45f,
                      0.005f, true);
            }
            break;
        case SoundEffect::Fail:
            for (int i = 0; i < 3; ++i) {
                const int notes[3] = {0, -2, -5};
                // Only the last note slides, down one semitone over 0.6 s.
                Sweep(out, 0.2f * static_cast<float>(i), i == 2 ? 0.6f : 0.22f, Note(notes[i] - 5),
                      Note(notes[i] - 5 - (i == 2 ? 1 : 0)), 0.45f, 0.01f, true);
            }
            break;
        case SoundEffect::Tap:
            Sweep(out, 0.0f, 0.035f, 1800.0f, 1400.0f, 0.45f, 0.001f);
            break;
        case SoundEffect::Music:
            // Skips the clipping below: the gains sounding together add up to at most 0.35 + 3 *
            // 0.08 + 0.06 = 0.65.
            return Music();
        // Not a sound; yields an empty vector.
        case SoundEffect::Count:
            break;
    }
    // Layers can add up past full scale, as in Hit, whose gains total 1.8.
    for (float& s : out)
        s = std::fmax(-1.0f, std::fmin(1.0f, s));
    return out;
}

}  // namespace engine
