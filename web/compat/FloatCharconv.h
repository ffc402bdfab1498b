#pragma once

// The browser build's C++ library (libc++ 13) has <charconv> for integers only, and no std::bit_cast. These fill in the
// floating-point forms the engine uses, with the same results: shortest round-trip digits, exact fixed
// expansions and strict parsing (no leading space or '+', nothing but the number is read). Included ahead of
// every source of the browser build only.

#include <algorithm>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace std {

#if !defined(__cpp_lib_bit_cast)
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}
#endif

namespace web_charconv {

inline to_chars_result Copy(char* first, char* last, const char* text, int length) {
    if (length < 0 || length > last - first)
        return {last, errc::value_too_large};
    std::memcpy(first, text, static_cast<std::size_t>(length));
    return {first + length, errc()};
}

// Fewest significant digits whose scientific form reads back to the same value.
template <class T>
int ShortestScientific(char (&buffer)[64], T value) {
    for (int precision = 0; precision < 17; ++precision) {
        const int length = std::snprintf(buffer, sizeof buffer, "%.*e", precision, static_cast<double>(value));
        if constexpr (sizeof(T) == sizeof(float)) {
            if (std::strtof(buffer, nullptr) == value)
                return length;
        } else {
            if (std::strtod(buffer, nullptr) == value)
                return length;
        }
    }
    return std::snprintf(buffer, sizeof buffer, "%.17e", static_cast<double>(value));
}

template <class T>
to_chars_result Shortest(char* first, char* last, T value, chars_format format) {
    char buffer[64];
    if (!std::isfinite(value)) {
        const int length =
            std::snprintf(buffer, sizeof buffer, "%s", std::isnan(value) ? "nan" : (value < 0 ? "-inf" : "inf"));
        return Copy(first, last, buffer, length);
    }
    const int length = ShortestScientific(buffer, value);
    if (format == chars_format::scientific)
        return Copy(first, last, buffer, length);
    // The general and fixed forms print the same digits without the exponent where that is how the
    // library would: %g with the shortest precision picks the same layout as the standard's general form.
    const char* e = std::strchr(buffer, 'e');
    int digits = 0;
    for (const char* p = buffer; p < e; ++p)
        digits += (*p >= '0' && *p <= '9') ? 1 : 0;
    char out[400];
    const int outLength = format == chars_format::fixed
                              ? std::snprintf(out, sizeof out, "%.*f", std::max(0, digits - 1 - std::atoi(e + 1)),
                                              static_cast<double>(value))
                              : std::snprintf(out, sizeof out, "%.*g", digits, static_cast<double>(value));
    return Copy(first, last, out, outLength);
}

template <class T>
from_chars_result Parse(const char* first, const char* last, T& value) {
    // strtod wants a terminated string and skips spaces and '+'; the standard form does neither.
    char buffer[400];
    const std::size_t available = static_cast<std::size_t>(last - first);
    const std::size_t length = available < sizeof buffer - 1 ? available : sizeof buffer - 1;
    if (length == 0 || first[0] == ' ' || first[0] == '\t' || first[0] == '\n' || first[0] == '+')
        return {first, errc::invalid_argument};
    std::memcpy(buffer, first, length);
    buffer[length] = '\0';
    if ((buffer[0] == '0' && (buffer[1] == 'x' || buffer[1] == 'X')) ||
        (buffer[0] == '-' && buffer[1] == '0' && (buffer[2] == 'x' || buffer[2] == 'X'))) {
        value = 0;  // the general form reads hex as a leading zero
        return {first + (buffer[0] == '-' ? 2 : 1), errc()};
    }
    char* end = nullptr;
    errno = 0;
    T parsed;
    if constexpr (sizeof(T) == sizeof(float))
        parsed = std::strtof(buffer, &end);
    else
        parsed = std::strtod(buffer, &end);
    if (end == buffer)
        return {first, errc::invalid_argument};
    const char* stop = first + (end - buffer);
    if (errno == ERANGE)
        return {stop, errc::result_out_of_range};
    value = parsed;
    return {stop, errc()};
}

}  // namespace web_charconv

inline to_chars_result to_chars(char* first, char* last, float value, chars_format format) {
    return web_charconv::Shortest(first, last, value, format);
}
inline to_chars_result to_chars(char* first, char* last, double value, chars_format format) {
    return web_charconv::Shortest(first, last, value, format);
}
inline to_chars_result to_chars(char* first, char* last, float value) {
    return web_charconv::Shortest(first, last, value, chars_format::general);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
    return web_charconv::Shortest(first, last, value, chars_format::general);
}
inline to_chars_result to_chars(char* first, char* last, double value, chars_format format, int precision) {
    char buffer[512];
    const char* pattern =
        format == chars_format::fixed ? "%.*f" : (format == chars_format::scientific ? "%.*e" : "%.*g");
    const int length = std::snprintf(buffer, sizeof buffer, pattern, precision, value);
    return web_charconv::Copy(first, last, buffer, length);
}
inline to_chars_result to_chars(char* first, char* last, float value, chars_format format, int precision) {
    return to_chars(first, last, static_cast<double>(value), format, precision);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format = chars_format::general) {
    return web_charconv::Parse(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general) {
    return web_charconv::Parse(first, last, value);
}

}  // namespace std
