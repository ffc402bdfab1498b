#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/TimeSpan.h"

namespace engine {

/// What a date-time's clock reading is relative to.
enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };

/// A calendar date and time of day in ticks of 100 ns since 0001-01-01 00:00:00, with its kind.
///
/// The local time zone is the machine's, read through the C library (TZ and the system zone files); after changing
/// TZ at run time call tzset() before using local values. Equality and ordering compare the ticks only, not the
/// kind, so a UTC and a local value with the same clock reading compare equal. Values stay within
/// 0001-01-01 to 9999-12-31 23:59:59.9999999: constructors and arithmetic that leave it throw std::out_of_range,
/// kind conversions clamp to it, parsing reports it as a FormatError.
class DateTime {
public:
    /// Ticks of 9999-12-31 23:59:59.9999999, the latest representable moment.
    static constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;
    /// Ticks of 1970-01-01 00:00:00.
    static constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;

    /// 0001-01-01 00:00:00 of unspecified kind.
    constexpr DateTime() = default;
    /// The moment `ticks` after 0001-01-01; throws std::out_of_range outside 0 to kMaxTicks.
    explicit DateTime(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    /// The given calendar date and time of day; throws std::out_of_range for a part outside its range.
    DateTime(int year, int month, int day, int hour, int minute, int second,
             DateTimeKind kind = DateTimeKind::Unspecified);

    /// The current moment as a local value; reads the wall clock, so game code uses the host clock instead.
    static DateTime Now();
    /// The current moment as a UTC value; reads the wall clock.
    static DateTime UtcNow();

    /// Ticks since 0001-01-01 00:00:00 in this value's own clock.
    constexpr std::int64_t Ticks() const { return ticks; }
    /// Whether this clock reading is UTC, local or unspecified.
    constexpr DateTimeKind Kind() const { return kind; }
    /// The year, 1 to 9999.
    int Year() const;
    /// The month, 1 to 12.
    int Month() const;
    /// The day of the month, 1 to 31.
    int Day() const;
    /// The hour, 0 to 23.
    int Hour() const { return static_cast<int>(ticks / TimeSpan::kTicksPerHour % 24); }
    /// The minute, 0 to 59.
    int Minute() const { return static_cast<int>(ticks / TimeSpan::kTicksPerMinute % 60); }
    /// The second, 0 to 59.
    int Second() const { return static_cast<int>(ticks / TimeSpan::kTicksPerSecond % 60); }
    /// The millisecond, 0 to 999.
    int Millisecond() const { return static_cast<int>(ticks / TimeSpan::kTicksPerMillisecond % 1000); }
    /// The time since midnight.
    TimeSpan TimeOfDay() const { return TimeSpan(ticks % TimeSpan::kTicksPerDay); }

    /// The same clock reading relabelled with `newKind` (no conversion).
    DateTime SpecifyKind(DateTimeKind newKind) const;
    /// The same moment in UTC; a local or unspecified value is taken as local time and converted.
    DateTime ToUniversalTime() const;
    /// The same moment in local time; a UTC or unspecified value is taken as UTC and converted.
    DateTime ToLocalTime() const;
    /// This value moved by `ticksToAdd`, same kind; throws std::out_of_range past the representable dates.
    DateTime AddTicks(std::int64_t ticksToAdd) const;
    /// This value moved by `span`, same kind; throws std::out_of_range past the representable dates.
    DateTime Add(TimeSpan span) const { return AddTicks(span.Ticks()); }
    /// This value moved by `span`.
    friend DateTime operator+(DateTime a, TimeSpan span) { return a.Add(span); }
    /// This value moved back by `span`.
    friend DateTime operator-(DateTime a, TimeSpan span);
    /// The clock difference between two values (kinds are not converted).
    friend TimeSpan operator-(DateTime a, DateTime b) { return TimeSpan(a.ticks - b.ticks); }
    /// Values are equal when their ticks are, whatever their kinds.
    friend constexpr bool operator==(DateTime a, DateTime b) { return a.ticks == b.ticks; }
    /// Values order by their ticks, whatever their kinds.
    friend constexpr auto operator<=>(DateTime a, DateTime b) { return a.ticks <=> b.ticks; }

    /// The round-trip form `yyyy-MM-ddTHH:mm:ss.fffffff` with seven fraction digits, then `Z` for UTC, the local
    /// offset `+hh:mm`/`-hh:mm` for local, and nothing for unspecified.
    std::string ToRoundTripString() const;
    /// The JSON form: as the round-trip form, but with trailing fraction zeros (and a bare '.') dropped.
    std::string ToIsoJsonString() const;
    /// Reads the round-trip or JSON form (1 to 7 fraction digits or none) and restores the kind: `Z` gives UTC,
    /// an offset gives local (converted through the machine's zone), no suffix gives unspecified. Throws
    /// FormatError naming the text and the expected form otherwise.
    static DateTime ParseRoundTrip(std::string_view text);
    /// ParseRoundTrip without the exception: nothing when the text is not a round-trip date-time.
    static std::optional<DateTime> TryParseRoundTrip(std::string_view text);

private:
    std::string Format(bool trimFraction) const;

    std::int64_t ticks = 0;
    DateTimeKind kind = DateTimeKind::Unspecified;
};

}  // namespace engine
