/*
 * Writes floating-point numbers as JSON text in one fixed layout, and reads numbers out of parsed
 * JSON with range checks. The writers share AppendShortest, which takes the shortest exact digits
 * and places the point or exponent itself. The readers look at how the JSON value is stored,
 * convert it when it fits, and otherwise throw a FormatError through Fail, naming the place and
 * the value.
 */
#include "engine/platform/JsonNumber.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/platform/FormatError.h"

namespace engine {
namespace {

// Up to this many integer digits a value is written out in full; past them it takes an exponent.
constexpr int kPlainDigitsDouble = 15;
constexpr int kPlainDigitsFloat = 7;

// Appends one JSON value to out, keeping what is already there. NaN and the infinities become
// quoted strings because JSON has no number for them, and zero keeps its sign.
template <typename T>
void AppendShortest(std::string& out, T value, int plainDigits) {
    if (std::isnan(value)) {
        out += "\"NaN\"";
        return;
    }
    if (std::isinf(value)) {
        out += value > 0 ? "\"Infinity\"" : "\"-Infinity\"";
        return;
    }
    if (value == 0) {
        out += std::signbit(value) ? "-0.0" : "0.0";
        return;
    }

    // to_chars gives the shortest digits that read back to `value`; only their layout is ours to choose.
    char scientific[48];
    const std::to_chars_result written =
        std::to_chars(scientific, scientific + sizeof(scientific), value, std::chars_format::scientific);
    // A double needs at most 17 significant digits to read back exactly, so 24 places are enough.
    char digits[24];
    int digitCount = 0;
    int exponent = 0;
    bool negative = false;
    for (const char* p = scientific; p < written.ptr; ++p) {
        if (*p == '-') {
            negative = true;
        } else if (*p >= '0' && *p <= '9') {
            digits[digitCount++] = *p;
        } else if (*p == 'e') {
            // from_chars rejects a leading plus sign, so it is skipped; a minus sign is left for
            // it to read. The loop must stop here, or the exponent's digits would join the value's
            // own.
            std::from_chars(p[1] == '+' ? p + 2 : p + 1, written.ptr, exponent);
            break;
        }
    }

    // The value is 0.d1d2d3... x 10^scale.
    const int scale = exponent + 1;
    // A number with more digits than the limit is still written out when they all stand before the
    // point. As a float, 16777216 has 8 digits and stays "16777216.0", while 10000000 has one
    // digit and scale 8, and becomes "1E+07".
    const int plainLimit = digitCount > plainDigits ? digitCount : plainDigits;
    // Small values stay plain down to scale -3: 0.0001 is written as it stands, and 0.00001
    // becomes "1E-05".
    const bool useExponent = scale > plainLimit || scale < -3;
    // May be zero or negative: 0.05 has scale -1, which means one zero between the point and the
    // first digit.
    const int integerDigits = useExponent ? 1 : scale;

    char text[64];
    char* t = text;
    if (negative)
        *t++ = '-';
    int next = 0;
    if (integerDigits > 0) {
        // Fills up with zeros when the digits run out: 1500 has the digits 15 and scale 4.
        for (int i = 0; i < integerDigits; ++i)
            *t++ = i < digitCount ? digits[i] : '0';
        next = integerDigits;
    } else {
        *t++ = '0';
    }
    // Remembers whether a fraction was written. A plain whole number gets ".0" at the end, so that
    // a JSON parser reads it back as floating point and not as an integer.
    bool hasPoint = false;
    if (next < digitCount || integerDigits < 0) {
        *t++ = '.';
        hasPoint = true;
        for (int i = integerDigits; i < 0; ++i)
            *t++ = '0';
        for (; next < digitCount; ++next)
            *t++ = digits[next];
    }
    if (useExponent) {
        const int shown = scale - 1;
        *t++ = 'E';
        *t++ = shown < 0 ? '-' : '+';
        const int magnitude = shown < 0 ? -shown : shown;
        // The exponent has at least two digits, as in "1.5E-07".
        if (magnitude < 10)
            *t++ = '0';
        t = std::to_chars(t, text + sizeof(text), magnitude).ptr;
    } else if (!hasPoint) {
        *t++ = '.';
        *t++ = '0';
    }
    out.append(text, t);
}

std::string Describe(const nlohmann::ordered_json& value) {
    // Floats are tested first because is_number is true for them too; this way a message shows
    // them in the writer's layout.
    if (value.is_number_float())
        return JsonNumber::Format(value.get<double>());
    if (value.is_number())
        return value.dump();
    if (value.is_string())
        return "the string " + FormatError::Quote(value.get_ref<const std::string&>());
    return value.type_name();
}

// Being noreturn, it lets the readers end in a call to it without returning a value.
[[noreturn]] void Fail(std::string_view where, const nlohmann::ordered_json& value, std::string_view problem) {
    throw FormatError(std::string(where) + ": " + Describe(value) + " " + std::string(problem));
}

// Half-to-even rounding written out, so it does not depend on the floating-point environment's rounding mode.
double RoundHalfToEven(double x) {
    // floor makes rest 0 to 1 for negative numbers too. A tie goes to the even neighbour: 2.5
    // gives 2, 3.5 gives 4, and -2.5 has below -3, which is odd, so it gives -2.
    const double below = std::floor(x);
    const double rest = x - below;
    if (rest > 0.5)
        return below + 1;
    if (rest < 0.5)
        return below;
    return std::fmod(below, 2.0) == 0 ? below : below + 1;
}

// Refuses NaN and the infinities; the range of the target type is left to the caller.
double RoundedFloat(const nlohmann::ordered_json& value, std::string_view where) {
    const double x = value.get<double>();
    if (!std::isfinite(x))
        Fail(where, value, "is not a valid integer");
    return RoundHalfToEven(x);
}

}  // namespace

void JsonNumber::Append(std::string& out, double value) {
    AppendShortest(out, value, kPlainDigitsDouble);
}

// Stays in float on purpose: 0.1f has the shortest form 0.1, but widened to double it would print
// as 0.10000000149011612.
void JsonNumber::Append(std::string& out, float value) {
    AppendShortest(out, value, kPlainDigitsFloat);
}

std::string JsonNumber::Format(double value) {
    std::string text;
    Append(text, value);
    return text;
}

std::string JsonNumber::Format(float value) {
    std::string text;
    Append(text, value);
    return text;
}

std::int32_t JsonNumber::ReadInt32(const nlohmann::ordered_json& value, std::string_view where) {
    // The library's is_number_integer is also true for unsigned values, so this test comes first;
    // otherwise a value above the signed range would be read as a negative one.
    if (value.is_number_unsigned()) {
        if (value.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
            Fail(where, value, "is outside the 32-bit integer range");
        return static_cast<std::int32_t>(value.get<std::uint64_t>());
    }
    if (value.is_number_integer()) {
        const std::int64_t n = value.get<std::int64_t>();
        if (n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max())
            Fail(where, value, "is outside the 32-bit integer range");
        return static_cast<std::int32_t>(n);
    }
    // Floating-point values end here, even whole ones such as 3.0, unlike in the 64-bit readers.
    Fail(where, value, "is not a valid integer");
}

std::int64_t JsonNumber::ReadInt64(const nlohmann::ordered_json& value, std::string_view where) {
    if (value.is_number_unsigned()) {
        if (value.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            Fail(where, value, "is outside the 64-bit integer range");
        return static_cast<std::int64_t>(value.get<std::uint64_t>());
    }
    if (value.is_number_integer())
        return value.get<std::int64_t>();
    if (value.is_number_float()) {
        const double rounded = RoundedFloat(value, where);
        // The upper bound is exclusive because 2^63 itself does not fit, while -2^63 does.
        // Converting a double outside the range would be undefined behaviour, so the test precedes
        // the cast.
        if (!(rounded >= -0x1p63 && rounded < 0x1p63))
            Fail(where, value, "is outside the 64-bit integer range");
        return static_cast<std::int64_t>(rounded);
    }
    Fail(where, value, "is not a valid integer");
}

std::uint64_t JsonNumber::ReadUInt64(const nlohmann::ordered_json& value, std::string_view where) {
    if (value.is_number_unsigned())
        return value.get<std::uint64_t>();
    if (value.is_number_integer()) {
        // A value stored as signed may still be positive, for example when built from a signed
        // integer in code, so the sign decides and not the storage.
        if (value.get<std::int64_t>() < 0)
            Fail(where, value, "is outside the unsigned 64-bit integer range");
        return static_cast<std::uint64_t>(value.get<std::int64_t>());
    }
    if (value.is_number_float()) {
        const double rounded = RoundedFloat(value, where);
        // The test applies after rounding: -0.5 rounds to 0 and is accepted, while -0.6 rounds to
        // -1 and is refused.
        if (!(rounded >= 0 && rounded < 0x1p64))
            Fail(where, value, "is outside the unsigned 64-bit integer range");
        return static_cast<std::uint64_t>(rounded);
    }
    Fail(where, value, "is not a valid integer");
}

double JsonNumber::ReadDouble(const nlohmann::ordered_json& value, std::string_view where) {
    if (value.is_number_float())
        return value.get<double>();
    // Integers beyond 2^53 may be rounded to a nearby double without an error.
    if (value.is_number_unsigned())
        return static_cast<double>(value.get<std::uint64_t>());
    if (value.is_number_integer())
        return static_cast<double>(value.get<std::int64_t>());
    if (value.is_string()) {
        // The writer turns these three into strings, so the reader takes them back.
        const std::string& text = value.get_ref<const std::string&>();
        if (text == "NaN")
            return std::numeric_limits<double>::quiet_NaN();
        if (text == "Infinity")
            return std::numeric_limits<double>::infinity();
        if (text == "-Infinity")
            return -std::numeric_limits<double>::infinity();
    }
    Fail(where, value, "is not a valid number");
}

float JsonNumber::ReadFloat(const nlohmann::ordered_json& value, std::string_view where) {
    // Accepts whatever ReadDouble does, so integers and the three special strings work here too;
    // NaN and the infinities skip the range test below.
    const double x = ReadDouble(value, where);
    // Past the largest float plus half its last step, narrowing would overflow; report it rather than make it
    // infinite behind the writer's back.
    if (std::isfinite(x) && std::fabs(x) >= 0x1.ffffffp127)
        Fail(where, value, "is outside the 32-bit float range");
    return static_cast<float>(x);
}

}  // namespace engine
