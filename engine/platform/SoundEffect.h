#pragma once

#include "engine/reflect/Enum.h"

namespace engine {

/// The game's sounds, all synthesized by SoundSynth (no sound files).
enum class SoundEffect {
    Pickup,
    Throw,
    Bounce,
    Hit,
    HeartLost,
    Stun,
    Death,
    Win,
    Fail,
    Tap,
    /// The music loop (plays looped on its own channel).
    Music,
    Count
};

}  // namespace engine

ENGINE_ENUM(engine::SoundEffect, Pickup, Throw, Bounce, Hit, HeartLost, Stun, Death, Win, Fail, Tap, Music, Count);
