#pragma once

namespace engine {

/// The value of a stream whose messages carry nothing ("it happened").
struct Unit {
    /// Every Unit equals every other.
    friend constexpr bool operator==(Unit, Unit) { return true; }
};

}  // namespace engine
