#pragma once

#include <string>

#include "engine/math/RandomGenerator.h"

/// Random display names: a prefix followed by a random number, such as "User417".
class KelRandomUserNameGenerator {
public:
    /// A generator of "User" names.
    KelRandomUserNameGenerator() : KelRandomUserNameGenerator("User") {}
    /// A generator of names starting with `namePrefix`.
    explicit KelRandomUserNameGenerator(std::string namePrefix) : namePrefix(std::move(namePrefix)) {}
    virtual ~KelRandomUserNameGenerator() = default;

    /// The text every name starts with.
    const std::string& NamePrefix() const { return namePrefix; }

    /// The prefix followed by a number from 0 to 999.
    std::string Execute() const { return Execute(0, 1000); }
    /// The prefix followed by a number from 0 to maxValue - 1.
    std::string Execute(int maxValue) const { return Execute(0, maxValue); }
    /// The prefix followed by a number n with minValue <= n < maxValue (minValue itself when they are equal).
    std::string Execute(int minValue, int maxValue) const;

    /// Draws the numbers from `generator` (kept by the caller) instead of the shared sequence; null restores it.
    void SetRandomGenerator(engine::RandomGenerator* generator) { random = generator; }

protected:
    /// Replaces the prefix.
    void SetNamePrefix(std::string value) { namePrefix = std::move(value); }

private:
    std::string namePrefix;
    engine::RandomGenerator* random = nullptr;
};
