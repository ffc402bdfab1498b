/*
 * Converts between tick counts, calendar dates, machine-local time and ISO-style text. Calendar
 * work goes through a day count from 1970-01-01, shifted to year one when it meets ticks, and zone
 * work asks the C library for the offset at an instant. Both public parsers share ParseCore, which
 * reports a problem as a phrase instead of throwing; both text writers share Format. Results that
 * may leave the representable range are clamped or checked before a DateTime is built from them,
 * because its constructor throws.
 */
#include "engine/platform/DateTime.h"

#include <chrono>
#include <ctime>
#include <stdexcept>

#include "engine/platform/FormatError.h"

namespace engine {
namespace {

// Day 0 is 0001-01-01; the civil conversions below count days from 1970-01-01.
constexpr std::int64_t kDaysFromYearOneToUnixEpoch = 719'162;
// Limit for an offset given in text: +14:00 is accepted and +14:01 is not. Offsets from the
// machine's zone are not checked against it.
constexpr std::int64_t kMaxOffsetTicks = 14 * TimeSpan::kTicksPerHour;

struct CivilDate {
    int year;
    int month;
    int day;
};

// Proleptic Gregorian day count from 1970-01-01 (H. Hinnant's days_from_civil).
std::int64_t DaysFromCivil(int year, int month, int day) {
    // The year is counted from March, so a leap day falls at its end and cannot shift the months
    // before it. January and February therefore belong to the year before.
    const int y = year - (month <= 2 ? 1 : 0);
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yearOfEra = y - era * 400;
    // With March as month 0, (153 * m + 2) / 5 gives the days before month m: 0, 31, 61, 92 and so
    // on. For 1970-01-01, m is 10 and the day of the year is 306.
    const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // An era is 400 years, or 146097 days, after which the calendar repeats. For 1970-01-01 this
    // is 4 * 146097 + 135080 - 719468 = 0.
    return static_cast<std::int64_t>(era) * 146'097 + dayOfEra - 719'468;
}

// The inverse of DaysFromCivil, with the same March-based years and 400-year eras.
CivilDate CivilFromDays(std::int64_t days) {
    days += 719'468;
    const std::int64_t era = (days >= 0 ? days : days - 146'096) / 146'097;
    const std::int64_t dayOfEra = days - era * 146'097;
    // Takes the leap days out before dividing by 365. On the last day of an era, 146096 - 100 + 4
    // - 1 = 145999 gives year 399; without the last term it would give 400, one too many.
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36'524 - dayOfEra / 146'096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t monthIndex = (5 * dayOfYear + 2) / 153;
    const int day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    const int month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    const int year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
    return {year, month, day};
}

// Expects ticks of at least 0, as a DateTime holds, so the division drops the time of day by
// rounding down.
CivilDate DateOfTicks(std::int64_t ticks) {
    return CivilFromDays(ticks / TimeSpan::kTicksPerDay - kDaysFromYearOneToUnixEpoch);
}

// By these rules 2000 is a leap year and 1900 is not.
bool IsLeapYear(int year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

// The month must be 1 to 12, since it indexes the table; callers test it first in the same
// condition.
int DaysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Keeps a moment near either end of the range from making the constructor throw once a zone offset
// is applied.
std::int64_t Clamp(std::int64_t ticks) {
    return ticks < 0 ? 0 : (ticks > DateTime::kMaxTicks ? DateTime::kMaxTicks : ticks);
}

// The machine zone's offset in force at a UTC moment, in ticks. Offsets can only be asked of the C library by
// instant, so a local clock reading goes through LocalOffsetAtLocal below.
std::int64_t LocalOffsetAtUtc(std::int64_t utcTicks) {
    const std::int64_t sinceEpoch = utcTicks - DateTime::kUnixEpochTicks;
    std::int64_t seconds = sinceEpoch / TimeSpan::kTicksPerSecond;
    // Division rounds toward zero, but a moment before 1970 must round down: one tick before the
    // epoch belongs to second -1, not to second 0.
    if (sinceEpoch % TimeSpan::kTicksPerSecond < 0)
        --seconds;
    const std::time_t instant = static_cast<std::time_t>(seconds);
    std::tm parts{};
    // When the C library cannot convert the instant, local time is treated as equal to UTC.
    if (localtime_r(&instant, &parts) == nullptr)
        return 0;
    return static_cast<std::int64_t>(parts.tm_gmtoff) * TimeSpan::kTicksPerSecond;
}

// The offset of a local clock reading. When the clocks are turned back a reading happens twice; the guess below
// settles on the later (standard-time) one. A reading skipped when the clocks go forward has no true offset and
// gets the one in force just after the jump.
std::int64_t LocalOffsetAtLocal(std::int64_t localTicks) {
    // Reads the local ticks as if they were UTC, which misses the true instant by the offset
    // itself. The second lookup uses this guess to come closer.
    const std::int64_t guess = LocalOffsetAtUtc(localTicks);
    const std::int64_t corrected = LocalOffsetAtUtc(localTicks - guess);
    if (corrected == guess)
        return guess;
    // Accepts the second answer if it agrees with itself. Take a zone going from +1 to +2 hours at
    // 01:00 UTC: the local reading 01:30 first gives +2, then +1 at 23:30 UTC, and +1 again at
    // 00:30 UTC, so +1 is returned.
    if (LocalOffsetAtUtc(localTicks - corrected) == corrected)
        return corrected;
    return guess;
}

// Fills the field from its last digit back, padding with zeros, and returns the position after it.
// The value must not be negative, and digits beyond the width are lost.
char* WriteDigits(char* out, std::int64_t value, int width) {
    for (int i = width - 1; i >= 0; --i) {
        out[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
    return out + width;
}

// Takes exactly width ASCII digits, with no sign or space. On failure pos and outValue stay as
// they were.
bool ReadFixedDigits(std::string_view text, std::size_t& pos, int width, int& outValue) {
    if (pos + static_cast<std::size_t>(width) > text.size())
        return false;
    int value = 0;
    for (int i = 0; i < width; ++i) {
        const char c = text[pos + static_cast<std::size_t>(i)];
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    pos += static_cast<std::size_t>(width);
    outValue = value;
    return true;
}

// Steps over c if it is next, and otherwise leaves pos alone.
bool Expect(std::string_view text, std::size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c)
        return false;
    ++pos;
    return true;
}

// Problems are fixed phrases so that TryParseRoundTrip builds no strings.
const char* ParseCore(std::string_view text, DateTime& outValue) {
    // The result is nullptr on success and a phrase on failure; outValue is written just before a
    // successful return.
    std::size_t pos = 0;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!ReadFixedDigits(text, pos, 4, year) || !Expect(text, pos, '-') || !ReadFixedDigits(text, pos, 2, month) ||
        !Expect(text, pos, '-') || !ReadFixedDigits(text, pos, 2, day))
        return "expected the date as yyyy-MM-dd";
    if (!Expect(text, pos, 'T'))
        return "expected 'T' after the date";
    if (!ReadFixedDigits(text, pos, 2, hour) || !Expect(text, pos, ':') || !ReadFixedDigits(text, pos, 2, minute) ||
        !Expect(text, pos, ':') || !ReadFixedDigits(text, pos, 2, second))
        return "expected the time as HH:mm:ss";
    std::int64_t fraction = 0;
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        int digits = 0;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            // An eighth digit would be finer than one tick, so it is refused rather than dropped.
            // The limit also keeps fraction from overflowing on long input.
            if (++digits > 7)
                return "expected at most 7 fraction digits";
            fraction = fraction * 10 + (text[pos++] - '0');
        }
        if (digits == 0)
            return "expected fraction digits after '.'";
        // Scales the digits to ticks: ".5" is read as 5 and becomes 5000000, half a second.
        for (; digits < 7; ++digits)
            fraction *= 10;
    }
    // Four digits cannot exceed 9999, so the year needs a lower bound only. The month is tested
    // before DaysInMonth uses it as an index.
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        return "no such date";
    if (hour > 23 || minute > 59 || second > 59)
        return "no such time of day";
    // With the parts checked above, this lies between 0 and kMaxTicks, so the constructors below
    // cannot throw for it.
    const std::int64_t wallTicks =
        (DaysFromCivil(year, month, day) + kDaysFromYearOneToUnixEpoch) * TimeSpan::kTicksPerDay +
        hour * TimeSpan::kTicksPerHour + minute * TimeSpan::kTicksPerMinute + second * TimeSpan::kTicksPerSecond +
        fraction;

    if (pos == text.size()) {
        outValue = DateTime(wallTicks, DateTimeKind::Unspecified);
        return nullptr;
    }
    if (text[pos] == 'Z') {
        if (pos + 1 != text.size())
            return "unexpected text after 'Z'";
        outValue = DateTime(wallTicks, DateTimeKind::Utc);
        return nullptr;
    }
    if (text[pos] != '+' && text[pos] != '-')
        return "expected 'Z', an offset +hh:mm or -hh:mm, or the end";
    const bool behind = text[pos] == '-';
    ++pos;
    int offsetHours = 0, offsetMinutes = 0;
    if (!ReadFixedDigits(text, pos, 2, offsetHours) || !Expect(text, pos, ':') ||
        !ReadFixedDigits(text, pos, 2, offsetMinutes) || pos != text.size())
        return "expected the offset as +hh:mm or -hh:mm at the end";
    const std::int64_t offset = offsetHours * TimeSpan::kTicksPerHour + offsetMinutes * TimeSpan::kTicksPerMinute;
    // Minutes are tested on their own because +01:75 would pass the test of the total.
    if (offsetMinutes > 59 || offset > kMaxOffsetTicks)
        return "offset must be within 14 hours";
    // An offset ahead of UTC is subtracted: 12:00+02:00 is 10:00 UTC. The range is tested here
    // since a date near either end can leave it, and TryParseRoundTrip must not throw.
    const std::int64_t utcTicks = wallTicks - (behind ? -offset : offset);
    if (utcTicks < 0 || utcTicks > DateTime::kMaxTicks)
        return "the moment is outside the representable dates";
    // The offset in the text fixes the moment but is not kept; the value shows the machine's local
    // reading of that moment.
    outValue = DateTime(utcTicks, DateTimeKind::Utc).ToLocalTime();
    return nullptr;
}

}  // namespace

DateTime::DateTime(std::int64_t ticks, DateTimeKind kind) : ticks(ticks), kind(kind) {
    if (ticks < 0 || ticks > kMaxTicks)
        throw std::out_of_range("DateTime: " + std::to_string(ticks) + " ticks is outside 0001-01-01 to 9999-12-31");
}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind) : kind(kind) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        throw std::out_of_range("DateTime: no such date " + std::to_string(year) + "-" + std::to_string(month) + "-" +
                                std::to_string(day));
    // Neither 24:00:00 nor a leap second 60 is accepted.
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        throw std::out_of_range("DateTime: no such time of day " + std::to_string(hour) + ":" + std::to_string(minute) +
                                ":" + std::to_string(second));
    ticks = (DaysFromCivil(year, month, day) + kDaysFromYearOneToUnixEpoch) * TimeSpan::kTicksPerDay +
            hour * TimeSpan::kTicksPerHour + minute * TimeSpan::kTicksPerMinute + second * TimeSpan::kTicksPerSecond;
}

DateTime DateTime::UtcNow() {
    using namespace std::chrono;
    // Converts the clock's own unit to ticks of 100 ns, counted from 1970 until kUnixEpochTicks is
    // added.
    const auto sinceEpoch =
        duration_cast<duration<std::int64_t, std::ratio<1, 10'000'000>>>(system_clock::now().time_since_epoch());
    return DateTime(Clamp(kUnixEpochTicks + sinceEpoch.count()), DateTimeKind::Utc);
}

DateTime DateTime::Now() {
    return UtcNow().ToLocalTime();
}

// Year, Month and Day each repeat the whole calendar conversion; code here that needs the three
// together calls DateOfTicks once, as Format does.
int DateTime::Year() const {
    return DateOfTicks(ticks).year;
}
int DateTime::Month() const {
    return DateOfTicks(ticks).month;
}
int DateTime::Day() const {
    return DateOfTicks(ticks).day;
}

DateTime DateTime::SpecifyKind(DateTimeKind newKind) const {
    DateTime copy = *this;
    copy.kind = newKind;
    return copy;
}

DateTime DateTime::ToUniversalTime() const {
    if (kind == DateTimeKind::Utc)
        return *this;
    // Unspecified values arrive here as local, while ToLocalTime takes them as UTC, so the kind
    // should be settled before converting. Clamping means a moment near either end may not convert
    // back to the same ticks.
    return DateTime(Clamp(ticks - LocalOffsetAtLocal(ticks)), DateTimeKind::Utc);
}

DateTime DateTime::ToLocalTime() const {
    if (kind == DateTimeKind::Local)
        return *this;
    return DateTime(Clamp(ticks + LocalOffsetAtUtc(ticks)), DateTimeKind::Local);
}

DateTime DateTime::AddTicks(std::int64_t ticksToAdd) const {
    std::int64_t sum = 0;
    // The sum is tested for 64-bit overflow before its range, since a wrapped sum could look
    // valid.
    if (__builtin_add_overflow(ticks, ticksToAdd, &sum) || sum < 0 || sum > kMaxTicks)
        throw std::out_of_range("DateTime: adding " + std::to_string(ticksToAdd) +
                                " ticks leaves 0001-01-01 to 9999-12-31");
    return DateTime(sum, kind);
}

DateTime operator-(DateTime a, TimeSpan span) {
    // INT64_MIN has no positive counterpart, so negating it below would overflow.
    if (span.Ticks() == INT64_MIN)
        throw std::out_of_range("DateTime: subtracting the shortest time span leaves 0001-01-01 to 9999-12-31");
    return a.AddTicks(-span.Ticks());
}

std::string DateTime::Format(bool trimFraction) const {
    // "yyyy-MM-ddTHH:mm:ss.fffffff+hh:mm" is 33 characters.
    char buffer[40];
    char* out = buffer;
    const CivilDate date = DateOfTicks(ticks);
    out = WriteDigits(out, date.year, 4);
    *out++ = '-';
    out = WriteDigits(out, date.month, 2);
    *out++ = '-';
    out = WriteDigits(out, date.day, 2);
    *out++ = 'T';
    out = WriteDigits(out, Hour(), 2);
    *out++ = ':';
    out = WriteDigits(out, Minute(), 2);
    *out++ = ':';
    out = WriteDigits(out, Second(), 2);
    std::int64_t fraction = ticks % TimeSpan::kTicksPerSecond;
    int fractionDigits = 7;
    if (trimFraction) {
        // Dropping zeros shortens the field along with the value: 0500000 becomes 5 with width 2
        // and prints as "05". The width test ends the loop for a zero fraction, which would
        // otherwise never stop.
        while (fractionDigits > 0 && fraction % 10 == 0) {
            fraction /= 10;
            --fractionDigits;
        }
    }
    if (fractionDigits > 0) {
        *out++ = '.';
        out = WriteDigits(out, fraction, fractionDigits);
    }
    if (kind == DateTimeKind::Utc) {
        *out++ = 'Z';
    } else if (kind == DateTimeKind::Local) {
        const std::int64_t offset = LocalOffsetAtLocal(ticks);
        // The sign is written separately because WriteDigits needs a non-negative value: -3.5
        // hours becomes "-", then 03 and 30.
        const std::int64_t magnitude = offset < 0 ? -offset : offset;
        *out++ = offset < 0 ? '-' : '+';
        out = WriteDigits(out, magnitude / TimeSpan::kTicksPerHour, 2);
        *out++ = ':';
        out = WriteDigits(out, magnitude / TimeSpan::kTicksPerMinute % 60, 2);
    }
    return std::string(buffer, out);
}

std::string DateTime::ToRoundTripString() const {
    return Format(false);
}

std::string DateTime::ToIsoJsonString() const {
    return Format(true);
}

DateTime DateTime::ParseRoundTrip(std::string_view text) {
    DateTime value;
    // A non-null result is the problem, so this branch is the failure.
    if (const char* problem = ParseCore(text, value))
        throw FormatError(FormatError::Quote(text) + " is not a round-trip date-time (" + problem +
                          "; expected yyyy-MM-ddTHH:mm:ss.fffffff followed by Z, +hh:mm, -hh:mm or nothing)");
    return value;
}

std::optional<DateTime> DateTime::TryParseRoundTrip(std::string_view text) {
    DateTime value;
    if (ParseCore(text, value) != nullptr)
        return std::nullopt;
    return value;
}

}  // namespace engine
