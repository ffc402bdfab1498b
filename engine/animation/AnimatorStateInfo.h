#pragma once

#include <cstdint>
#include <string_view>

#include "engine/math/NameHash.h"

namespace engine {

/// A snapshot of the state a layer plays. All zero when there is no such state (no controller, a layer
/// without states, or asking for the next state outside a transition).
struct AnimatorStateInfo {
    /// NameHash("Layer.State").
    std::int32_t fullPathHash = 0;
    /// NameHash("State").
    std::int32_t shortNameHash = 0;
    /// Time in the state divided by its length; the whole part counts completed loops, and a state that does not
    /// loop keeps counting past 1 while it holds its last pose.
    float normalizedTime = 0.0f;
    /// Seconds of one pass of the state's clip (1 for a state without a clip or with an empty one).
    float length = 0.0f;
    /// The state's own speed factor.
    float speed = 0.0f;
    /// Whether the state repeats its clip.
    bool loop = false;

    /// True when `name` is the state's name or its "Layer.State" path.
    bool IsName(std::string_view name) const {
        std::int32_t hash = NameHash(name);
        return hash != 0 && (hash == fullPathHash || hash == shortNameHash);
    }
};

}  // namespace engine
