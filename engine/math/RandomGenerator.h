#pragma once

#include <cstdint>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

/// A small, copyable xorshift-128 pseudo-random generator. The same seed always gives the same sequence, so
/// tests and bots can keep their own instance; the game's shared one lives behind Random.
class RandomGenerator {
public:
    /// The whole internal state, for saving and restoring a sequence exactly.
    struct State {
        /// Oldest word of the shift register.
        std::uint32_t s0 = 0;
        /// Second word.
        std::uint32_t s1 = 0;
        /// Third word.
        std::uint32_t s2 = 0;
        /// Newest word, which is also the last value drawn.
        std::uint32_t s3 = 0;
        /// Exact equality of the four words.
        friend constexpr bool operator==(const State&, const State&) = default;
    };

    /// A generator seeded with 0.
    constexpr RandomGenerator() { InitState(0); }
    /// A generator seeded with `seed`.
    constexpr explicit RandomGenerator(int seed) { InitState(seed); }

    /// Restarts the sequence from `seed`; equal seeds give equal sequences.
    constexpr void InitState(int seed) {
        // Spread the seed over all 128 bits so that neighbouring seeds start far apart.
        std::uint64_t mix = static_cast<std::uint32_t>(seed);
        std::uint64_t a = SplitMix(mix);
        std::uint64_t b = SplitMix(mix);
        state = {static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(a >> 32), static_cast<std::uint32_t>(b),
                 static_cast<std::uint32_t>(b >> 32)};
        if (state == State{}) {
            state.s3 = 1;  // xorshift stays at zero forever from an all-zero state
        }
    }
    /// The current state.
    constexpr const State& GetState() const { return state; }
    /// Continues from a saved state (an all-zero state, which cannot advance, is replaced by a seed of 0).
    constexpr void SetState(const State& value) {
        if (value == State{}) {
            InitState(0);
        } else {
            state = value;
        }
    }

    /// The next 32 raw bits of the sequence.
    constexpr std::uint32_t NextUInt() {
        std::uint32_t t = state.s0 ^ (state.s0 << 11);
        state.s0 = state.s1;
        state.s1 = state.s2;
        state.s2 = state.s3;
        state.s3 = state.s3 ^ (state.s3 >> 19) ^ (t ^ (t >> 8));
        return state.s3;
    }
    /// A float in [0, 1], both ends included.
    constexpr float Value() { return static_cast<float>(NextUInt() >> 8) / 16777215.0f; }
    /// An int in [min, max): max is never returned; min == max gives min, and min > max draws from [max, min).
    constexpr int Range(int min, int max) {
        if (min == max) {
            return min;
        }
        if (min > max) {
            int swap = min;
            min = max;
            max = swap;
        }
        std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
        std::uint64_t offset = (static_cast<std::uint64_t>(NextUInt()) * span) >> 32;
        return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(offset));
    }
    /// A float in [min, max], both ends included; the bounds are swapped when min > max.
    constexpr float Range(float min, float max) {
        if (min > max) {
            float swap = min;
            min = max;
            max = swap;
        }
        float t = Value();
        // Weighting both ends (rather than min + span·t) hits them exactly and cannot overflow the span.
        float value = min * (1.0f - t) + max * t;
        return value < min ? min : (value > max ? max : value);
    }
    /// A point uniformly distributed in the ball of radius 1, its surface included.
    Vector3 InsideUnitSphere();
    /// A point uniformly distributed on the sphere of radius 1.
    Vector3 OnUnitSphere();
    /// A point uniformly distributed in the disc of radius 1, its edge included.
    Vector2 InsideUnitCircle();
    /// A rotation uniformly distributed over all rotations.
    Quaternion RotationUniform();

private:
    static constexpr std::uint64_t SplitMix(std::uint64_t& x) {
        x += 0x9E3779B97F4A7C15ull;
        std::uint64_t z = x;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    State state;
};

}  // namespace engine
