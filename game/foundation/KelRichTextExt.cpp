/*
 * Builds tagged strings: ToColor and NumberText turn a colour or a float into argument text, and
 * Wrap joins tag, argument and source in one reserved buffer.
 */
#include "game/foundation/KelRichTextExt.h"

#include "engine/math/Color32.h"
#include "engine/platform/JsonNumber.h"

std::string KelRichTextExt::ToColor(std::string_view src, engine::Color value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    const engine::Color32 bytes(value);
    std::string hex = "#";
    for (std::uint8_t channel : {bytes.r, bytes.g, bytes.b}) {
        // The high four bits come first, so a channel of 200 gives C, then 8.
        hex += kHex[channel >> 4];
        hex += kHex[channel & 0xf];
    }
    return Wrap(src, "color", "", hex, "");
}

std::string KelRichTextExt::NumberText(float value) {
    // Only NaN is unequal to itself; JSON numbers cannot express it or the infinities.
    if (value != value)
        return "NaN";
    if (value == engine::Mathf::Infinity)
        return "Infinity";
    if (value == engine::Mathf::NegativeInfinity)
        return "-Infinity";
    // The JSON form is the same shortest text, only marked as a float by a trailing ".0" on whole numbers.
    std::string text = engine::JsonNumber::Format(value);
    if (text.size() > 2 && text.ends_with(".0"))
        text.resize(text.size() - 2);
    return text;
}

std::string KelRichTextExt::Wrap(std::string_view src, std::string_view tag, std::string_view before,
                                 std::string_view value, std::string_view after, bool hasValue) {
    std::string out;
    // The 6 covers five bracket and slash characters plus the equals sign, which goes unused
    // without a value.
    out.reserve(src.size() + 2 * tag.size() + before.size() + value.size() + after.size() + 6);
    out += '<';
    out += tag;
    if (hasValue) {
        out += '=';
        out += before;
        out += value;
        out += after;
    }
    out += '>';
    out += src;
    out += "</";
    out += tag;
    out += '>';
    return out;
}
