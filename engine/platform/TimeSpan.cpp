/*
 * Converts time spans between a signed 64-bit tick count, doubles and text. The From* functions
 * share one checked conversion, and Parse and TryParse share one parser that reports a problem as
 * a fixed phrase, which Parse turns into an exception and TryParse into an empty result. Parsing
 * and printing both work on an unsigned magnitude and treat the sign separately, because the most
 * negative tick count has no positive counterpart. Negation, sums and differences throw instead of
 * wrapping.
 */
#include "engine/platform/TimeSpan.h"

#include <cmath>
#include <stdexcept>

#include "engine/platform/FormatError.h"

namespace engine {
namespace {

// Scales to ticks and rounds halves away from zero: FromSeconds(1.5) gives 15,000,000 ticks.
// `what` is the calling function's name, used only in the error text.
TimeSpan FromDouble(double value, double ticksPerUnit, const char* what) {
    // Checked first, because NaN would also fail the range test below and be reported as an
    // overflow.
    if (std::isnan(value))
        throw std::invalid_argument(std::string("TimeSpan::") + what + " was given NaN");
    const double ticks = std::round(value * ticksPerUnit);
    // 2^63 is exactly representable; anything at or past it (or infinite) does not fit in the tick count.
    if (!(ticks >= -9223372036854775808.0 && ticks < 9223372036854775808.0))
        throw std::overflow_error(std::string("TimeSpan::") + what + " is outside the time-span range");
    // The range test has to come before this cast: converting a double that does not fit is
    // undefined behaviour.
    return TimeSpan(static_cast<std::int64_t>(ticks));
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Reads 1 to maxDigits digits at `pos`; false when there are none or too many.
bool ReadNumber(std::string_view text, std::size_t& pos, int maxDigits, std::uint64_t& outValue, int& outDigits) {
    outValue = 0;
    outDigits = 0;
    while (pos < text.size() && IsDigit(text[pos])) {
        // A further digit after maxDigits is an error rather than the start of the next field. The
        // limit, at most 8 here, also keeps the value far from overflowing.
        if (outDigits == maxDigits)
            return false;
        outValue = outValue * 10 + static_cast<std::uint64_t>(text[pos] - '0');
        ++outDigits;
        ++pos;
    }
    return outDigits > 0;
}

// The parser reports its problem as a fixed phrase so TryParse never builds strings.
const char* ParseCore(std::string_view text, TimeSpan& outValue) {
    constexpr int kMaxDayDigits = 8;  // the tick range holds 10675199 days
    std::size_t pos = 0;
    const bool negative = pos < text.size() && text[pos] == '-';
    if (negative)
        ++pos;

    // The first number may be days or hours; what follows it decides. "7" is seven days, "7.02:00"
    // seven days and two hours, "07:30" seven and a half hours.
    std::uint64_t first = 0;
    int digits = 0;
    if (!ReadNumber(text, pos, kMaxDayDigits, first, digits))
        return "expected digits";

    std::uint64_t days = 0;
    std::uint64_t hours = 0;
    std::uint64_t minutes = 0;
    std::uint64_t seconds = 0;
    std::uint64_t fraction = 0;
    if (pos == text.size()) {
        days = first;
    } else {
        if (text[pos] == '.') {
            days = first;
            ++pos;
            if (!ReadNumber(text, pos, 2, hours, digits))
                return "expected two-digit hours after the days";
        } else if (digits <= 2) {
            // Up to 8 digits were accepted in case this was a day count; as hours only two are
            // allowed.
            hours = first;
        } else {
            return "expected at most two hour digits";
        }
        if (pos == text.size() || text[pos] != ':')
            return "expected ':' after the hours";
        ++pos;
        if (!ReadNumber(text, pos, 2, minutes, digits))
            return "expected two-digit minutes";
        if (pos < text.size() && text[pos] == ':') {
            ++pos;
            if (!ReadNumber(text, pos, 2, seconds, digits))
                return "expected two-digit seconds";
            if (pos < text.size() && text[pos] == '.') {
                ++pos;
                if (!ReadNumber(text, pos, 7, fraction, digits))
                    return "expected 1 to 7 fraction digits";
                // Pads the fraction to seven digits, which makes it a tick count: ".5" becomes
                // 5,000,000 ticks, and ".05" becomes 500,000 because its leading zero counted as a
                // digit.
                for (int i = digits; i < 7; ++i)
                    fraction *= 10;
            }
        }
        // Range checks wait until the whole text has matched, so malformed text is reported as
        // such before a bad hour or minute.
        if (pos != text.size())
            return "unexpected text after the time";
        if (hours > 23)
            return "hours must be 0 to 23";
        if (minutes > 59)
            return "minutes must be 0 to 59";
        if (seconds > 59)
            return "seconds must be 0 to 59";
    }

    // Work on the magnitude in unsigned arithmetic so the most negative length (one tick past the positive
    // maximum) still parses.
    constexpr std::uint64_t kMaxMagnitude = static_cast<std::uint64_t>(INT64_MAX);
    const std::uint64_t limit = negative ? kMaxMagnitude + 1 : kMaxMagnitude;
    // After the checks above this is less than one day, so subtracting it from the limit cannot go
    // below zero.
    const std::uint64_t timeOfDay = hours * TimeSpan::kTicksPerHour + minutes * TimeSpan::kTicksPerMinute +
                                    seconds * TimeSpan::kTicksPerSecond + fraction;
    // Compares by division because the product could wrap: 99,999,999 days is about 8.6e19 ticks,
    // more than 64 bits hold.
    if (days > (limit - timeOfDay) / TimeSpan::kTicksPerDay)
        return "outside the time-span range";
    const std::uint64_t magnitude = days * TimeSpan::kTicksPerDay + timeOfDay;
    // The value is written only on success. Negating in unsigned arithmetic lets a magnitude of
    // 2^63 become INT64_MIN.
    outValue = TimeSpan(negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude));
    return nullptr;
}

// Needs a value below 100; returns the position after the two digits so that calls can be chained.
char* WriteTwoDigits(char* out, std::uint64_t value) {
    out[0] = static_cast<char>('0' + value / 10);
    out[1] = static_cast<char>('0' + value % 10);
    return out + 2;
}

}  // namespace

// Parts simply add up, so they may offset each other: 1 hour and -30 minutes is 30 minutes.
TimeSpan::TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds)
    : ticks(static_cast<std::int64_t>(days) * kTicksPerDay + static_cast<std::int64_t>(hours) * kTicksPerHour +
            static_cast<std::int64_t>(minutes) * kTicksPerMinute +
            static_cast<std::int64_t>(seconds) * kTicksPerSecond +
            static_cast<std::int64_t>(milliseconds) * kTicksPerMillisecond) {}

TimeSpan TimeSpan::FromDays(double days) {
    return FromDouble(days, static_cast<double>(kTicksPerDay), "FromDays");
}
TimeSpan TimeSpan::FromHours(double hours) {
    return FromDouble(hours, static_cast<double>(kTicksPerHour), "FromHours");
}
TimeSpan TimeSpan::FromMinutes(double minutes) {
    return FromDouble(minutes, static_cast<double>(kTicksPerMinute), "FromMinutes");
}
TimeSpan TimeSpan::FromSeconds(double seconds) {
    return FromDouble(seconds, static_cast<double>(kTicksPerSecond), "FromSeconds");
}
TimeSpan TimeSpan::FromMilliseconds(double milliseconds) {
    return FromDouble(milliseconds, static_cast<double>(kTicksPerMillisecond), "FromMilliseconds");
}

TimeSpan TimeSpan::operator-() const {
    if (ticks == INT64_MIN)
        throw std::overflow_error("TimeSpan: the shortest time span has no opposite");
    return TimeSpan(-ticks);
}

TimeSpan operator+(TimeSpan a, TimeSpan b) {
    std::int64_t sum = 0;
    // The builtin reports overflow without performing a signed addition that overflows, which
    // would be undefined.
    if (__builtin_add_overflow(a.ticks, b.ticks, &sum))
        throw std::overflow_error("TimeSpan: sum is outside the time-span range");
    return TimeSpan(sum);
}

TimeSpan operator-(TimeSpan a, TimeSpan b) {
    std::int64_t difference = 0;
    if (__builtin_sub_overflow(a.ticks, b.ticks, &difference))
        throw std::overflow_error("TimeSpan: difference is outside the time-span range");
    return TimeSpan(difference);
}

std::string TimeSpan::ToString() const {
    // Longest text: "-10675199.02:48:05.4775808" (26 characters).
    char buffer[32];
    char* out = buffer;
    std::uint64_t magnitude = static_cast<std::uint64_t>(ticks);
    if (ticks < 0) {
        *out++ = '-';
        // Also correct for MinValue, whose magnitude of 2^63 fits only the unsigned type.
        magnitude = 0 - magnitude;
    }
    const std::uint64_t days = magnitude / kTicksPerDay;
    std::uint64_t rest = magnitude % kTicksPerDay;
    // A length under one day has no day part, not even "0.".
    if (days != 0) {
        char digits[20];
        int count = 0;
        // Digits come out lowest first, so they are collected here and copied in reverse.
        for (std::uint64_t d = days; d != 0; d /= 10)
            digits[count++] = static_cast<char>('0' + d % 10);
        while (count > 0)
            *out++ = digits[--count];
        *out++ = '.';
    }
    out = WriteTwoDigits(out, rest / kTicksPerHour);
    rest %= kTicksPerHour;
    *out++ = ':';
    out = WriteTwoDigits(out, rest / kTicksPerMinute);
    rest %= kTicksPerMinute;
    *out++ = ':';
    out = WriteTwoDigits(out, rest / kTicksPerSecond);
    rest %= kTicksPerSecond;
    // Writes either no fraction or all seven digits: 1.25 s leaves 2,500,000 ticks and prints
    // ".2500000".
    if (rest != 0) {
        *out++ = '.';
        for (std::uint64_t scale = kTicksPerSecond / 10; scale != 0; scale /= 10) {
            *out++ = static_cast<char>('0' + rest / scale);
            rest %= scale;
        }
    }
    return std::string(buffer, out);
}

TimeSpan TimeSpan::Parse(std::string_view text) {
    TimeSpan value;
    // The error text is put together only here, on failure.
    if (const char* problem = ParseCore(text, value))
        throw FormatError(FormatError::Quote(text) + " is not a time span (" + problem +
                          "; expected [-][d.]hh:mm:ss[.fffffff])");
    return value;
}

std::optional<TimeSpan> TimeSpan::TryParse(std::string_view text) {
    TimeSpan value;
    if (ParseCore(text, value) != nullptr)
        return std::nullopt;
    return value;
}

}  // namespace engine
