#pragma once

#include <vector>

#include "engine/platform/SoundEffect.h"

namespace engine {

/// Makes the game's sounds from code: short tones, sweeps and filtered noise with envelopes, and a music loop
/// of a bass line and chords whose end meets its start. The same effect always gives the same samples (the
/// noise has its own fixed-seed generator, never the game's shared one).
class SoundSynth {
public:
    /// Samples per second of every rendered sound.
    static constexpr int kSampleRate = 22050;
    /// Renders `effect` as mono samples in -1..1.
    static std::vector<float> Render(SoundEffect effect);
};

}  // namespace engine
