/*
 * Holds the parts of the JSON layer that need no template: parsing, string escaping and the
 * helpers for error messages and name matching. Serialize reaches AppendString for texts, member
 * names, date-times and time spans; Deserialize starts at Parse, and its readers then use the
 * helpers.
 */
#include "game/foundation/KelJson.h"

#include "engine/platform/JsonText.h"

#include <cctype>

namespace {

// The length of the UTF-8 sequence that starts at text[i], or 0 when none does (overlong forms, surrogates and
// code points past U+10FFFF count as broken, as in the JSON the store keeps).
std::size_t Utf8SequenceLength(std::string_view text, std::size_t i) {
    // The unsigned cast matters where char is signed: bytes from 0x80 up would otherwise compare
    // as negative.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    // Leads 0x80 to 0xc1 give 0: they are continuation bytes, or could only start an overlong
    // form.
    std::size_t length = lead < 0x80                    ? 1
                         : lead >= 0xc2 && lead <= 0xdf ? 2
                         : lead >= 0xe0 && lead <= 0xef ? 3
                         : lead >= 0xf0 && lead <= 0xf4 ? 4
                                                        : 0;
    // Rejecting a sequence cut off by the end of the text keeps the reads below in bounds.
    if (length == 0 || i + length > text.size())
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xc0) != 0x80)
            return 0;
    }
    if (length == 3) {
        const unsigned char second = byte(i + 1);
        // E0 A0 80 is U+0800, the first code point needing three bytes; ED A0 80 would be U+D800,
        // the first surrogate.
        if ((lead == 0xe0 && second < 0xa0) || (lead == 0xed && second >= 0xa0))
            return 0;
    } else if (length == 4) {
        const unsigned char second = byte(i + 1);
        // F0 90 80 80 is U+10000, the first code point needing four bytes; F4 90 80 80 would be
        // U+110000, just past the limit.
        if ((lead == 0xf0 && second < 0x90) || (lead == 0xf4 && second >= 0x90))
            return 0;
    }
    return length;
}

}  // namespace

nlohmann::ordered_json KelJson::Parse(std::string_view text) {
    try {
        return engine::JsonText::Parse(text);
    } catch (const engine::FormatError& e) {
        throw engine::FormatError(std::string("the text is ") + e.what());
    }
}

// If it throws, `out` keeps the opening quote and whatever was appended before the bad byte.
void KelJson::AppendString(std::string& out, std::string_view text, std::string_view where) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = Utf8SequenceLength(text, i);
        if (length == 0)
            Fail(where, "the text is not valid UTF-8 (at byte " + std::to_string(i) + ")");
        const std::string_view sequence = text.substr(i, length);
        // Advances before the switch because its cases `continue` straight to the next round.
        i += length;
        if (length == 1) {
            const char c = sequence[0];
            switch (c) {
                case '"':
                    out += "\\\"";
                    continue;
                case '\\':
                    out += "\\\\";
                    continue;
                case '\b':
                    out += "\\b";
                    continue;
                case '\f':
                    out += "\\f";
                    continue;
                case '\n':
                    out += "\\n";
                    continue;
                case '\r':
                    out += "\\r";
                    continue;
                case '\t':
                    out += "\\t";
                    continue;
                default:
                    break;
            }
            if (static_cast<unsigned char>(c) < 0x20) {
                out += "\\u00";
                out += kHex[static_cast<unsigned char>(c) >> 4];
                out += kHex[static_cast<unsigned char>(c) & 0xf];
                continue;
            }
        }
        // The next-line and the two separator characters end lines in script readers; they are escaped as well.
        if (sequence == "\xc2\x85") {
            out += "\\u0085";
        } else if (sequence == "\xe2\x80\xa8") {
            out += "\\u2028";
        } else if (sequence == "\xe2\x80\xa9") {
            out += "\\u2029";
        } else {
            out += sequence;
        }
    }
    out += '"';
}

void KelJson::Fail(std::string_view where, std::string_view problem) {
    throw engine::FormatError(std::string(where) + ": " + std::string(problem));
}

// Compares byte by byte, so only single-byte letters can fold; the casts are needed because
// std::tolower is undefined for negative values other than EOF.
bool KelJson::SameNameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// Objects and lists are named by kind only, which keeps their contents out of the message; numbers
// and booleans appear as their JSON text.
std::string KelJson::Describe(const nlohmann::ordered_json& value) {
    if (value.is_string())
        return "the text " + engine::FormatError::Quote(value.get_ref<const std::string&>());
    if (value.is_null())
        return "null";
    if (value.is_object())
        return "an object";
    if (value.is_array())
        return "a list";
    return value.dump();
}
