#include "engine/math/FloatText.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace engine {

namespace {

// Cuts `digits` to its first `keep` digits, adding one to the last kept digit when the first dropped one is 5
// or more (a half goes away from zero). `wholeLength` grows when the carry runs off the front (9.96 → 10.0).
void RoundDigits(std::string& digits, std::size_t& wholeLength, std::size_t keep) {
    if (digits.size() <= keep) {
        digits.append(keep - digits.size(), '0');
        return;
    }
    bool roundUp = digits[keep] >= '5';
    digits.resize(keep);
    if (!roundUp) {
        return;
    }
    std::size_t i = keep;
    while (i > 0 && digits[i - 1] == '9') {
        digits[i - 1] = '0';
        --i;
    }
    if (i == 0) {
        digits.insert(digits.begin(), '1');
        ++wholeLength;
    } else {
        ++digits[i - 1];
    }
}

}  // namespace

void AppendFixed(std::string& text, float value, int decimals) {
    if (std::isnan(value)) {
        text += "NaN";
        return;
    }
    if (std::isinf(value)) {
        text += value > 0.0f ? "Infinity" : "-Infinity";
        return;
    }
    decimals = std::clamp(decimals, 0, 9);
    // Start from the exact decimal expansion (no float needs more than 149 fractional digits), keep the seven
    // significant digits a float is good for, then round that to the decimals asked for. Going through seven
    // digits first makes 99.95f read "100.0", as the number was written, although the float is 99.9499969.
    char exact[256];
    auto written = std::to_chars(exact, exact + sizeof(exact), std::fabs(value), std::chars_format::fixed, 149);
    std::string expansion(exact, written.ptr);
    std::size_t point = expansion.find('.');
    std::size_t wholeLength = point;
    std::string digits = expansion.substr(0, point) + expansion.substr(point + 1);
    std::size_t firstSignificant = digits.find_first_not_of('0');
    if (firstSignificant != std::string::npos) {
        RoundDigits(digits, wholeLength, firstSignificant + 7);
    }
    RoundDigits(digits, wholeLength, wholeLength + static_cast<std::size_t>(decimals));

    // Drop leading zeros of the whole part (one stays), and the sign when nothing but zeros is left.
    std::size_t start = 0;
    while (start + 1 < wholeLength && digits[start] == '0') {
        ++start;
    }
    bool isZero = digits.find_first_not_of('0') == std::string::npos;
    if (value < 0.0f && !isZero) {
        text += '-';
    }
    text.append(digits, start, wholeLength - start);
    if (decimals > 0) {
        text += '.';
        text.append(digits, wholeLength, static_cast<std::size_t>(decimals));
    }
}

std::string FormatFloatTuple(std::initializer_list<float> values, int decimals) {
    std::string text = "(";
    bool first = true;
    for (float value : values) {
        if (!first) {
            text += ", ";
        }
        first = false;
        AppendFixed(text, value, decimals);
    }
    text += ")";
    return text;
}

}  // namespace engine
