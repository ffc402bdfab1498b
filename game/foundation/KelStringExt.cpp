/*
 * Searches and tests UTF-8 text and joins a line separator to either end of it. The digit, letter
 * and white-space members decode one code point at a time through NextCodePoint and hand it to a
 * classifier, while IndexOfNth compares single bytes and never decodes. Results are byte offsets
 * in both cases, with -1 for no match. The four-argument IndexOfNth on a view holds the range
 * checks, and the other overloads end in it.
 */
#include "game/foundation/KelStringExt.h"

#include "game/foundation/KelArgumentNullError.h"
#include "game/foundation/KelArgumentOutOfRangeError.h"
#include "game/foundation/KelUnicodeLetters.h"

namespace {

constexpr std::string_view kNewLine = "\n";

// The zero of every run of ten decimal digits in Unicode (general category Nd).
constexpr char32_t kDigitZeros[] = {
    0x0030,  0x0660,  0x06F0,  0x07C0,  0x0966,  0x09E6,  0x0A66,  0x0AE6,  0x0B66,  0x0BE6,  0x0C66,  0x0CE6,
    0x0D66,  0x0DE6,  0x0E50,  0x0ED0,  0x0F20,  0x1040,  0x1090,  0x17E0,  0x1810,  0x1946,  0x19D0,  0x1A80,
    0x1A90,  0x1B50,  0x1BB0,  0x1C40,  0x1C50,  0xA620,  0xA8D0,  0xA900,  0xA9D0,  0xA9F0,  0xAA50,  0xABF0,
    0xFF10,  0x104A0, 0x10D30, 0x11066, 0x110F0, 0x11136, 0x111D0, 0x112F0, 0x11450, 0x114D0, 0x11650, 0x116C0,
    0x11730, 0x118E0, 0x11950, 0x11C50, 0x11D50, 0x11DA0, 0x11F50, 0x16A60, 0x16AC0, 0x16B50, 0x1D7CE, 0x1D7D8,
    0x1D7E2, 0x1D7EC, 0x1D7F6, 0x1E140, 0x1E2F0, 0x1E4F0, 0x1E950, 0x1FBF0,
};

// Unicode white space: the separators Zs, Zl, Zp and the control characters that count as space.
constexpr char32_t kWhiteSpace[] = {
    0x0009, 0x000A, 0x000B, 0x000C, 0x000D, 0x0020, 0x0085, 0x00A0, 0x1680, 0x2000, 0x2001, 0x2002, 0x2003,
    0x2004, 0x2005, 0x2006, 0x2007, 0x2008, 0x2009, 0x200A, 0x2028, 0x2029, 0x202F, 0x205F, 0x3000,
};

// Decodes the code point at `i` and moves `i` past it; a broken sequence gives one U+FFFD per byte.
char32_t NextCodePoint(std::string_view text, std::size_t& i) {
    // The cast matters where char is signed: a byte above 0x7F would be negative there and pass
    // the lead < 0x80 test.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    std::size_t length = lead < 0x80             ? 1
                         : (lead & 0xe0) == 0xc0 ? 2
                         : (lead & 0xf0) == 0xe0 ? 3
                         : (lead & 0xf8) == 0xf0 ? 4
                                                 : 0;
    // A stray continuation byte or a sequence cut off by the end of the text moves on by one byte
    // only, so the next byte is tried as a lead of its own.
    if (length == 0 || i + length > text.size()) {
        ++i;
        return 0xFFFD;
    }
    // The shift leaves only the payload bits of the lead: 0x1F, 0x0F or 0x07 for lengths 2, 3 and
    // 4. For C3 A9 that gives 3, and the loop makes it (3 << 6) | 0x29 = 0xE9.
    char32_t cp = length == 1 ? lead : lead & (0x7f >> length);
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xc0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (byte(i + k) & 0x3f);
    }
    i += length;
    return cp;
}

bool IsDecimalDigit(char32_t c) {
    // Each run is ten code points long, so U+0665 matches the run from 0x0660, which ends before
    // 0x066A.
    for (char32_t zero : kDigitZeros) {
        if (c >= zero && c < zero + 10)
            return true;
    }
    return false;
}

bool IsWhiteSpace(char32_t c) {
    for (char32_t space : kWhiteSpace) {
        if (c == space)
            return true;
    }
    return false;
}

bool IsLetter(char32_t c) {
    return KelUnicodeLetters::Contains(c);
}

template <class Predicate>
int IndexOfFirst(std::string_view source, Predicate predicate) {
    for (std::size_t i = 0; i < source.size();) {
        // Decoding moves `i` past the character, so its first byte is kept for the result: the
        // digit in "é7" is found at 2.
        const std::size_t start = i;
        if (predicate(NextCodePoint(source, i)))
            return static_cast<int>(start);
    }
    return -1;
}

}  // namespace

std::string KelStringExt::AppendNewLineEnd(std::string_view source) {
    std::string text;
    text.reserve(source.size() + kNewLine.size());
    text.append(source).append(kNewLine);
    return text;
}

std::string KelStringExt::AppendNewLineStart(std::string_view source) {
    std::string text;
    text.reserve(source.size() + kNewLine.size());
    text.append(kNewLine).append(source);
    return text;
}

int KelStringExt::IndexOfFirstDigit(std::string_view source) {
    return IndexOfFirst(source, IsDecimalDigit);
}

int KelStringExt::IndexOfFirstLetter(std::string_view source) {
    return IndexOfFirst(source, IsLetter);
}

int KelStringExt::IndexOfNth(std::string_view source, char value, int n) {
    return IndexOfNth(source, value, 0, n);
}

int KelStringExt::IndexOfNth(const std::string* source, char value, int n) {
    return IndexOfNth(source, value, 0, n);
}

int KelStringExt::IndexOfNth(const std::string* source, char value, int startIndex, int n) {
    if (source == nullptr)
        throw KelArgumentNullError("value");
    // The explicit view selects the overload that searches; passing the pointer on would call this
    // one again.
    return IndexOfNth(std::string_view(*source), value, startIndex, n);
}

int KelStringExt::IndexOfNth(std::string_view source, char value, int startIndex, int n) {
    // Signed and wider than int, so that `length - n` below can drop under zero without wrapping.
    const long long length = static_cast<long long>(source.size());
    if (startIndex < 0 || startIndex > length) {
        throw KelArgumentOutOfRangeError(
            "startIndex", "Index was out of range. Must be non-negative and less than the size of the collection");
    }
    // At least n bytes must remain from the start: with length 5 and start 3, n = 2 is accepted
    // and n = 3 throws.
    if (n < 0 || startIndex > length - n)
        throw KelArgumentOutOfRangeError("n",
                                         "n must be positive and count must refer to a location within the string.");
    if (startIndex == length || n == 0)
        return -1;
    int count = 0;
    for (std::size_t i = static_cast<std::size_t>(startIndex); i < source.size(); ++i) {
        // The count rises only on a match: 'a' in "banana" from 2 with n = 2 is met at 3, then at
        // 5, which is returned.
        if (source[i] == value && ++count == n)
            return static_cast<int>(i);
    }
    return -1;
}

bool KelStringExt::IsNullOrWhiteSpace(std::string_view source) {
    for (std::size_t i = 0; i < source.size();) {
        // A broken byte decodes to U+FFFD, which is not in the table, so such text does not count
        // as white space.
        if (!IsWhiteSpace(NextCodePoint(source, i)))
            return false;
    }
    return true;
}
