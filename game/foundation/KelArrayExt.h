#pragma once

#include <ranges>
#include <stdexcept>

#include "engine/math/Random.h"

/// Random picks from arrays and read-only lists, drawn from the engine's shared generator.
class KelArrayExt {
public:
    /// Holds only static members.
    KelArrayExt() = delete;

    /// The element at an index drawn uniformly from 0 to size − 1 (integer range, upper bound exclusive).
    /// Throws std::out_of_range for an empty collection.
    template <std::ranges::random_access_range R>
    requires std::ranges::sized_range<R>
    static decltype(auto) GetRandom(R&& collection) {
        const auto size = static_cast<int>(std::ranges::size(collection));
        if (size == 0)
            throw std::out_of_range("GetRandom: the collection is empty");
        return std::ranges::begin(collection)[engine::Random::Range(0, size)];
    }
};
