#pragma once

#include <random>
#include <ranges>
#include <utility>

/// In-place reordering of lists.
class KelIListExt {
public:
    /// Holds only static members.
    KelIListExt() = delete;

    /// A Fisher–Yates shuffle from the end, drawing from a generator of its own, seeded afresh from the
    /// platform on every call (not the engine's shared generator, so it leaves a seeded run's sequence alone).
    /// A list of 0 or 1 elements is left as it is and draws nothing.
    template <std::ranges::random_access_range R>
    static void Shuffle(R&& list) {
        std::mt19937 generator{std::random_device{}()};
        Shuffle(list, generator);
    }
    /// The same shuffle drawing from `generator` (tests pass a seeded one).
    template <std::ranges::random_access_range R, class Generator>
    static void Shuffle(R&& list, Generator& generator) {
        auto first = std::ranges::begin(list);
        auto n = std::ranges::distance(list);
        while (n > 1) {
            std::uniform_int_distribution<decltype(n)> draw(0, n - 1);
            const auto k = draw(generator);
            --n;
            std::ranges::range_value_t<R> value = std::move(first[k]);
            first[k] = std::move(first[n]);
            first[n] = std::move(value);
        }
    }
};
