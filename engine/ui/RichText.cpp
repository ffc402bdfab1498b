/*
 * Turns tagged label text into plain bytes plus a list of styled runs, in one left-to-right pass.
 * The walk cuts the source at each '<', offers the tag to the style state, and emits whatever is
 * not accepted as a tag as ordinary text. Tags alter only the current style or a pending pen
 * position; the output grows when text is emitted, and the run is stamped with the style of that
 * moment. Neighbouring pieces of equal style are joined, so runs stay in order, never overlap and
 * leave no gap in the plain text.
 */
#include "engine/ui/RichText.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace engine {
namespace {

// Superscript and subscript glyphs are drawn smaller and moved off the baseline by fractions of the size in
// force where the tag opens.
constexpr float kScriptScale = 0.6f;
// With a size of 20 in force, a superscript rises 9 units and a subscript drops 3, and both are
// drawn at size 12.
constexpr float kSuperscriptShift = 0.45f;
constexpr float kSubscriptShift = -0.15f;

struct NamedColor {
    std::string_view name;
    Color color;
};

// Searched from the top by ParseColor, ignoring case. Entries hold no '#', since a value starting
// with one is read as hex and never gets here.
constexpr NamedColor kNamedColors[] = {
    {"black", Color(0.0f, 0.0f, 0.0f)},       {"white", Color(1.0f, 1.0f, 1.0f)},
    {"red", Color(1.0f, 0.0f, 0.0f)},         {"green", Color(0.0f, 1.0f, 0.0f)},
    {"blue", Color(0.0f, 0.0f, 1.0f)},        {"yellow", Color(1.0f, 0.92f, 0.016f)},
    {"orange", Color(1.0f, 0.5f, 0.0f)},      {"purple", Color(0.63f, 0.125f, 0.94f)},
    {"cyan", Color(0.0f, 1.0f, 1.0f)},        {"magenta", Color(1.0f, 0.0f, 1.0f)},
    {"grey", Color(0.5f, 0.5f, 0.5f)},        {"gray", Color(0.5f, 0.5f, 0.5f)},
    {"lightblue", Color(0.68f, 0.85f, 0.9f)},
};

// Compares byte by byte. The casts matter: std::tolower is undefined for negative values, which a
// plain char can hold for bytes of multi-byte UTF-8 characters.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

bool EndsWithNoCase(std::string_view text, std::string_view suffix) {
    // The length test must come first, because the unsigned subtraction would wrap around for a
    // text shorter than the suffix.
    return text.size() >= suffix.size() && EqualsNoCase(text.substr(text.size() - suffix.size()), suffix);
}

// Gives 0 to 15, or -1 for a character that is no hex digit, which makes ParseColor reject the
// whole value.
int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The whole of `text` must be one number: "12", "12.5", ".5". Signs are handled by the callers.
bool ReadNumber(std::string_view text, float& out) {
    if (text.empty())
        return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // Requiring ptr == end rejects trailing characters, so "12abc" fails rather than reading as
    // 12. The last test turns away negative numbers, because from_chars itself accepts a leading
    // minus.
    return ec == std::errc() && ptr == end && out >= 0.0f;
}

std::string_view Unquote(std::string_view value) {
    // The minimum of two characters keeps a lone quote from being taken as both its own opening
    // and closing mark. Unmatched quotes are left in place.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

// The parser's state while it walks the source: counters for the on/off faces, stacks for the valued tags.
struct Style {
    int bold = 0;
    int italic = 0;
    int underline = 0;
    int strikethrough = 0;
    // The last entry of each stack is the value in force; an empty stack means the label's own
    // setting applies.
    std::vector<Color> colors;
    std::vector<float> sizes;
    std::vector<RichText::Align> aligns;
    // Each open <sub>/<sup> remembers the size and shift it replaced, so closing it restores both.
    struct Script {
        float size;
        float shift;
    };
    std::vector<Script> scripts;
    // The size and shift that the next run gets. They are kept apart from the stacks because
    // scripts scale the size without pushing an entry on sizes.
    float size = 0;
    float shift = 0;
};

// Holds references to the caller's text and run list and writes straight into them, so both must
// outlive it. One instance serves one parse, since open tags, noparse and a pending position are
// never reset.
class Parser {
public:
    Parser(std::string& plain, std::vector<RichText::Run>& runs, float baseSize, bool bold, bool italic)
        : plain(plain), runs(runs), baseSize(baseSize) {
        style.size = baseSize;
        // The label's own face is one more level that closing tags cannot take away.
        baseBold = bold ? 1 : 0;
        baseItalic = italic ? 1 : 0;
    }

    // With parseTags false the loop runs once and emits the whole source as one piece.
    void Walk(std::string_view source, bool parseTags) {
        std::size_t i = 0;
        while (i < source.size()) {
            if (parseTags && source[i] == '<') {
                std::size_t close = source.find('>', i + 1);
                // Apply gets the characters between the brackets. If it refuses, or there is no
                // '>', control falls through and the '<' becomes visible text.
                if (close != std::string_view::npos && Apply(source.substr(i + 1, close - i - 1))) {
                    i = close + 1;
                    continue;
                }
            }
            // The search starts at i + 1, so a refused '<' is emitted with the text after it and
            // the loop always advances. In "a < b <b>x", the first '<' finds the far '>' and
            // offers " b <b", which is refused; "< b " is emitted, and the real tag is then met on
            // its own.
            std::size_t next = parseTags ? source.find('<', i + 1) : std::string_view::npos;
            if (next == std::string_view::npos)
                next = source.size();
            Emit(source.substr(i, next - i));
            i = next;
        }
    }

private:
    // Returns true when the tag was consumed and must vanish from the text, false when it must be
    // shown as written. A refused tag leaves the style untouched.
    bool Apply(std::string_view tag) {
        // This test precedes all others, so that inside noparse even valid tags are refused and
        // therefore printed. Only the closing tag gets through.
        if (noparse)
            return EqualsNoCase(tag, "/noparse") ? (noparse = false, true) : false;
        if (tag.empty())
            return false;
        if (tag.front() == '/')
            return Close(tag.substr(1));
        // The short colour form pushes on the same stack as the long one, so it is closed by the
        // ordinary color closing tag.
        if (tag.front() == '#')
            return OpenColor(tag);
        std::string_view name = tag;
        std::string_view value;
        bool hasValue = false;
        if (std::size_t eq = tag.find('='); eq != std::string_view::npos) {
            name = tag.substr(0, eq);
            value = Unquote(tag.substr(eq + 1));
            hasValue = true;
        }
        // Tags with and without a value are matched separately: "b=1" and a bare "size" are both
        // refused and stay in the text.
        if (!hasValue) {
            if (EqualsNoCase(name, "b"))
                return ++style.bold, true;
            if (EqualsNoCase(name, "i"))
                return ++style.italic, true;
            if (EqualsNoCase(name, "u"))
                return ++style.underline, true;
            if (EqualsNoCase(name, "s"))
                return ++style.strikethrough, true;
            if (EqualsNoCase(name, "sup"))
                return OpenScript(kSuperscriptShift), true;
            if (EqualsNoCase(name, "sub"))
                return OpenScript(kSubscriptShift), true;
            // The line break goes through Emit like other text, so it belongs to a run and uses up
            // a pending position.
            if (EqualsNoCase(name, "br"))
                return Emit("\n"), true;
            if (EqualsNoCase(name, "noparse"))
                return noparse = true, true;
            return false;
        }
        if (EqualsNoCase(name, "color"))
            return OpenColor(value);
        if (EqualsNoCase(name, "size"))
            return OpenSize(value);
        if (EqualsNoCase(name, "align"))
            return OpenAlign(value);
        if (EqualsNoCase(name, "pos"))
            return SetPosition(value);
        return false;
    }

    bool Close(std::string_view name) {
        // Stopping at zero means a surplus closing tag cannot cancel a later opening one. It
        // returns true so that the tag is still removed from the text.
        auto drop = [](int& counter) {
            counter = std::max(0, counter - 1);
            return true;
        };
        if (EqualsNoCase(name, "b"))
            return drop(style.bold);
        if (EqualsNoCase(name, "i"))
            return drop(style.italic);
        if (EqualsNoCase(name, "u"))
            return drop(style.underline);
        if (EqualsNoCase(name, "s"))
            return drop(style.strikethrough);
        if (EqualsNoCase(name, "color")) {
            if (!style.colors.empty())
                style.colors.pop_back();
            return true;
        }
        if (EqualsNoCase(name, "size")) {
            if (!style.sizes.empty()) {
                style.sizes.pop_back();
                // After the pop the enclosing size tag rules again, or the label's size when none
                // is left.
                style.size = style.sizes.empty() ? baseSize : style.sizes.back();
            }
            return true;
        }
        if (EqualsNoCase(name, "align")) {
            if (!style.aligns.empty())
                style.aligns.pop_back();
            return true;
        }
        if (EqualsNoCase(name, "sup") || EqualsNoCase(name, "sub")) {
            if (!style.scripts.empty()) {
                style.size = style.scripts.back().size;
                style.shift = style.scripts.back().shift;
                style.scripts.pop_back();
            }
            return true;
        }
        // A position has nothing to undo, as it applies to one run only, so its closing tag is
        // just swallowed. Other names are refused and stay visible.
        return EqualsNoCase(name, "pos");
    }

    bool OpenColor(std::string_view value) {
        Color c;
        if (!RichText::ParseColor(value, c))
            return false;
        style.colors.push_back(c);
        return true;
    }

    bool OpenSize(std::string_view value) {
        float size = 0;
        if (!ReadSize(value, size))
            return false;
        style.sizes.push_back(size);
        style.size = size;
        return true;
    }

    // Relative and percentage sizes count from the label's own size, so nested tags do not compound.
    bool ReadSize(std::string_view value, float& out) const {
        if (value.empty())
            return false;
        float n = 0;
        if (value.front() == '+' || value.front() == '-') {
            if (!ReadNumber(value.substr(1), n))
                return false;
            out = std::max(0.0f, value.front() == '+' ? baseSize + n : baseSize - n);
            return true;
        }
        if (value.back() == '%') {
            if (!ReadNumber(value.substr(0, value.size() - 1), n))
                return false;
            out = baseSize * n / 100.0f;
            return true;
        }
        if (EndsWithNoCase(value, "em")) {
            if (!ReadNumber(value.substr(0, value.size() - 2), n))
                return false;
            out = baseSize * n;
            return true;
        }
        if (EndsWithNoCase(value, "px"))
            value = value.substr(0, value.size() - 2);
        if (!ReadNumber(value, n))
            return false;
        out = n;
        return true;
    }

    // Justified and flush have no counterpart in Align and are treated as left. An unknown word
    // refuses the tag.
    bool OpenAlign(std::string_view value) {
        RichText::Align align;
        if (EqualsNoCase(value, "left") || EqualsNoCase(value, "justified") || EqualsNoCase(value, "flush"))
            align = RichText::Align::Left;
        else if (EqualsNoCase(value, "center") || EqualsNoCase(value, "centre"))
            align = RichText::Align::Center;
        else if (EqualsNoCase(value, "right"))
            align = RichText::Align::Right;
        else
            return false;
        style.aligns.push_back(align);
        return true;
    }

    // Only records the request; the next Emit attaches it to a run. A second position before any
    // text replaces the first. Signed values are refused, since ReadNumber takes no plus and no
    // negative result.
    bool SetPosition(std::string_view value) {
        float n = 0;
        bool percent = false;
        if (!value.empty() && value.back() == '%') {
            percent = true;
            value = value.substr(0, value.size() - 1);
        } else if (EndsWithNoCase(value, "px")) {
            value = value.substr(0, value.size() - 2);
        }
        if (!ReadNumber(value, n))
            return false;
        pendingPosition = true;
        position = n;
        positionInPercent = percent;
        return true;
    }

    void OpenScript(float shiftFraction) {
        style.scripts.push_back({style.size, style.shift});
        // The shift must be worked out before the size shrinks. At size 20, a superscript gives
        // shift 9 and size 12; one nested inside adds 12 * 0.45 = 5.4, for shift 14.4 and size
        // 7.2.
        style.shift += style.size * shiftFraction;
        style.size *= kScriptScale;
    }

    // Snapshot of the style for a new run. The text range and the position are left for Emit to
    // fill in.
    RichText::Run Current() const {
        RichText::Run run;
        run.bold = style.bold + baseBold > 0;
        run.italic = style.italic + baseItalic > 0;
        run.underline = style.underline > 0;
        run.strikethrough = style.strikethrough > 0;
        run.hasColor = !style.colors.empty();
        if (run.hasColor)
            run.color = style.colors.back();
        run.size = style.size;
        run.align = style.aligns.empty() ? RichText::Align::Default : style.aligns.back();
        run.baselineShift = style.shift;
        return run;
    }

    // Colours are compared only when set, and testing a alone is enough because hasColor has
    // already been found equal. Position is not looked at here; Emit deals with it.
    static bool SameStyle(const RichText::Run& a, const RichText::Run& b) {
        return a.bold == b.bold && a.italic == b.italic && a.underline == b.underline &&
               a.strikethrough == b.strikethrough && a.hasColor == b.hasColor &&
               (!a.hasColor || a.color.Equals(b.color)) && a.size == b.size && a.align == b.align &&
               a.baselineShift == b.baselineShift;
    }

    void Emit(std::string_view text) {
        if (text.empty())
            return;
        RichText::Run run = Current();
        // Extending the last run keeps the list short: "a", an empty bold pair and "b" yield one
        // run of length 2. A pending position forces a new run even in the same style, because the
        // pen has to move there.
        if (!pendingPosition && !runs.empty() && SameStyle(runs.back(), run)) {
            runs.back().length += static_cast<int>(text.size());
        } else {
            // The start is the text length before this piece is added, so the append has to stay
            // below.
            run.start = static_cast<int>(plain.size());
            run.length = static_cast<int>(text.size());
            run.hasPosition = pendingPosition;
            run.position = position;
            run.positionInPercent = positionInPercent;
            pendingPosition = false;
            runs.push_back(run);
        }
        plain.append(text);
    }

    std::string& plain;
    std::vector<RichText::Run>& runs;
    float baseSize;
    int baseBold = 0;
    int baseItalic = 0;
    Style style;
    bool noparse = false;
    bool pendingPosition = false;
    float position = 0;
    bool positionInPercent = false;
};

}  // namespace

// Parser state is local, so tags left open do not carry into the next parse. The source must not
// view this object's own plain text, which is cleared before it is read.
void RichText::Parse(std::string_view source, float baseSize, bool parseTags, bool bold, bool italic) {
    plain.clear();
    runs.clear();
    Parser parser(plain, runs, baseSize, bold, italic);
    parser.Walk(source, parseTags);
}

bool RichText::ParseColor(std::string_view value, Color& out) {
    value = Unquote(value);
    if (!value.empty() && value.front() == '#') {
        std::string_view hex = value.substr(1);
        int digits[8];
        // This check also bounds the loop below to the eight slots of digits.
        if (hex.size() != 3 && hex.size() != 4 && hex.size() != 6 && hex.size() != 8)
            return false;
        for (std::size_t i = 0; i < hex.size(); ++i) {
            digits[i] = HexDigit(hex[i]);
            if (digits[i] < 0)
                return false;
        }
        // Alpha stays 1 when the value has no alpha digits.
        float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        if (hex.size() <= 4) {
            // A short digit stands for itself doubled, and times 17 does that: "#F80" gives 15 *
            // 17 = 255, 8 * 17 = 136 and 0, the same as "#FF8800".
            for (std::size_t i = 0; i < hex.size(); ++i)
                channels[i] = static_cast<float>(digits[i] * 17) / 255.0f;
        } else {
            for (std::size_t i = 0; i < hex.size() / 2; ++i)
                channels[i] = static_cast<float>(digits[2 * i] * 16 + digits[2 * i + 1]) / 255.0f;
        }
        out = Color(channels[0], channels[1], channels[2], channels[3]);
        return true;
    }
    for (const NamedColor& named : kNamedColors) {
        if (EqualsNoCase(value, named.name)) {
            out = named.color;
            return true;
        }
    }
    return false;
}

}  // namespace engine
