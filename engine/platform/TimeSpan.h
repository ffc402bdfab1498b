#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// A signed length of time in ticks of 100 ns, with the constant text form `[-][d.]hh:mm:ss[.fffffff]`.
///
/// Arithmetic that leaves the 64-bit tick range throws std::overflow_error rather than wrapping; parsing bad text
/// throws FormatError (or yields nothing through TryParse).
class TimeSpan {
public:
    /// Ticks in one millisecond.
    static constexpr std::int64_t kTicksPerMillisecond = 10'000;
    /// Ticks in one second.
    static constexpr std::int64_t kTicksPerSecond = 1'000 * kTicksPerMillisecond;
    /// Ticks in one minute.
    static constexpr std::int64_t kTicksPerMinute = 60 * kTicksPerSecond;
    /// Ticks in one hour.
    static constexpr std::int64_t kTicksPerHour = 60 * kTicksPerMinute;
    /// Ticks in one day.
    static constexpr std::int64_t kTicksPerDay = 24 * kTicksPerHour;

    /// A zero length.
    constexpr TimeSpan() = default;
    /// A length of `ticks` ticks.
    constexpr explicit TimeSpan(std::int64_t ticks) : ticks(ticks) {}
    /// Days, hours, minutes, seconds and milliseconds added together (each may be negative or out of its usual range).
    TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds = 0);

    /// The zero length.
    static constexpr TimeSpan Zero() { return TimeSpan(); }
    /// The shortest representable length.
    static constexpr TimeSpan MinValue() { return TimeSpan(INT64_MIN); }
    /// The longest representable length.
    static constexpr TimeSpan MaxValue() { return TimeSpan(INT64_MAX); }

    /// A length of `ticks` ticks.
    static constexpr TimeSpan FromTicks(std::int64_t ticks) { return TimeSpan(ticks); }
    /// A length of `days` days, rounded to the nearest tick; NaN throws std::invalid_argument, overflow
    /// std::overflow_error (the same holds for the other From* functions taking a double).
    static TimeSpan FromDays(double days);
    /// A length of `hours` hours, rounded to the nearest tick.
    static TimeSpan FromHours(double hours);
    /// A length of `minutes` minutes, rounded to the nearest tick.
    static TimeSpan FromMinutes(double minutes);
    /// A length of `seconds` seconds, rounded to the nearest tick.
    static TimeSpan FromSeconds(double seconds);
    /// A length of `milliseconds` milliseconds, rounded to the nearest tick.
    static TimeSpan FromMilliseconds(double milliseconds);

    /// The length in ticks.
    constexpr std::int64_t Ticks() const { return ticks; }
    /// The whole days of the length (negative for negative lengths).
    constexpr int Days() const { return static_cast<int>(ticks / kTicksPerDay); }
    /// The hours part, -23 to 23.
    constexpr int Hours() const { return static_cast<int>(ticks / kTicksPerHour % 24); }
    /// The minutes part, -59 to 59.
    constexpr int Minutes() const { return static_cast<int>(ticks / kTicksPerMinute % 60); }
    /// The seconds part, -59 to 59.
    constexpr int Seconds() const { return static_cast<int>(ticks / kTicksPerSecond % 60); }
    /// The milliseconds part, -999 to 999.
    constexpr int Milliseconds() const { return static_cast<int>(ticks / kTicksPerMillisecond % 1000); }
    /// The whole length in days, with fraction.
    constexpr double TotalDays() const { return static_cast<double>(ticks) / kTicksPerDay; }
    /// The whole length in hours, with fraction.
    constexpr double TotalHours() const { return static_cast<double>(ticks) / kTicksPerHour; }
    /// The whole length in minutes, with fraction.
    constexpr double TotalMinutes() const { return static_cast<double>(ticks) / kTicksPerMinute; }
    /// The whole length in seconds, with fraction.
    constexpr double TotalSeconds() const { return static_cast<double>(ticks) / kTicksPerSecond; }
    /// The whole length in milliseconds, with fraction.
    constexpr double TotalMilliseconds() const { return static_cast<double>(ticks) / kTicksPerMillisecond; }

    /// The length with its sign flipped; MinValue has no opposite and throws std::overflow_error.
    TimeSpan operator-() const;
    /// The sum; throws std::overflow_error past the tick range.
    friend TimeSpan operator+(TimeSpan a, TimeSpan b);
    /// The difference; throws std::overflow_error past the tick range.
    friend TimeSpan operator-(TimeSpan a, TimeSpan b);
    /// Adds `other` in place.
    TimeSpan& operator+=(TimeSpan other) { return *this = *this + other; }
    /// Subtracts `other` in place.
    TimeSpan& operator-=(TimeSpan other) { return *this = *this - other; }
    /// Lengths compare by their ticks.
    friend constexpr auto operator<=>(TimeSpan, TimeSpan) = default;

    /// The constant text form: `1.02:03:04`, `00:00:01.5000000`, `-00:00:01.2500000`, `01:30:00`.
    std::string ToString() const;
    /// Reads `[-][d.]h:mm[:ss[.f]]` (1 to 7 fraction digits) or a bare `[-]d` day count; throws FormatError naming
    /// the text and the expected form when it is anything else or out of range.
    static TimeSpan Parse(std::string_view text);
    /// Parse without the exception: nothing when the text is not a time span.
    static std::optional<TimeSpan> TryParse(std::string_view text);

private:
    std::int64_t ticks = 0;
};

}  // namespace engine
