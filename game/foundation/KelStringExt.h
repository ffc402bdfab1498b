#pragma once

#include <string>
#include <string_view>

/// Tests and searches on texts (UTF-8).
///
/// Indexes are byte offsets into the UTF-8 text. "Blank" and "whitespace" in the member names mean the plain
/// space U+0020 only; the `…WhiteSpace` members mean every Unicode white-space character. Letters and digits are
/// Unicode letters and decimal digits, classified by the C library's UTF-8 character tables (ASCII only when the
/// system has none). The members that accept "none" take a pointer; null is none.
class KelStringExt {
public:
    /// Holds only static members.
    KelStringExt() = delete;

    /// `source` followed by the platform's line separator.
    static std::string AppendNewLineEnd(std::string_view source);
    /// The platform's line separator followed by `source`.
    static std::string AppendNewLineStart(std::string_view source);
    /// The index of the first decimal digit, or −1.
    static int IndexOfFirstDigit(std::string_view source);
    /// The index of the first letter, or −1.
    static int IndexOfFirstLetter(std::string_view source);
    /// IndexOfNth(source, value, 0, n).
    static int IndexOfNth(std::string_view source, char value, int n);
    /// IndexOfNth(source, value, 0, n); throws KelArgumentNullError naming "value" when `source` is none.
    static int IndexOfNth(const std::string* source, char value, int n);
    /// The index at which the n-th `value` from `startIndex` on occurs, or −1; −1 for n = 0 and for a start
    /// at the end. Throws KelArgumentOutOfRangeError naming "startIndex" when it is outside 0..length, or
    /// naming "n" when n < 0 or startIndex > length − n.
    static int IndexOfNth(std::string_view source, char value, int startIndex, int n);
    /// IndexOfNth with a source that may be none (KelArgumentNullError naming "value").
    static int IndexOfNth(const std::string* source, char value, int startIndex, int n);

    /// True for the empty text.
    static bool IsEmpty(std::string_view source) { return source.empty(); }
    /// True for a text that is not empty.
    static bool IsNotEmpty(std::string_view source) { return !source.empty(); }
    /// True when the text is exactly one space.
    static bool IsWhitespace(std::string_view source) { return source == " "; }
    /// False for none, else IsWhitespace.
    static bool IsWhitespace(const std::string* source) { return source != nullptr && IsWhitespace(*source); }
    /// True unless the text is exactly one space.
    static bool IsNotWhitespace(std::string_view source) { return !IsWhitespace(source); }
    /// True for none, else IsNotWhitespace.
    static bool IsNotWhitespace(const std::string* source) { return !IsWhitespace(source); }
    /// True for the empty text or exactly one space.
    static bool IsEmptyOrWhitespace(std::string_view source) { return source.empty() || source == " "; }
    /// The opposite of IsEmptyOrWhitespace.
    static bool IsNotEmptyOrWhitespace(std::string_view source) { return !IsEmptyOrWhitespace(source); }
    /// True for the empty text or one made of spaces only.
    static bool IsBlank(std::string_view source) { return source.find_first_not_of(' ') == std::string_view::npos; }
    /// The opposite of IsBlank.
    static bool IsNotBlank(std::string_view source) { return !IsBlank(source); }
    /// True for none or a blank text.
    static bool IsNullOrBlank(const std::string* source) { return source == nullptr || IsBlank(*source); }
    /// IsBlank of a text that cannot be none.
    static bool IsNullOrBlank(std::string_view source) { return IsBlank(source); }
    /// The opposite of IsNullOrBlank.
    static bool IsNotNullOrBlank(const std::string* source) { return !IsNullOrBlank(source); }
    /// The opposite of IsNullOrBlank of a text that cannot be none.
    static bool IsNotNullOrBlank(std::string_view source) { return !IsNullOrBlank(source); }
    /// True for none or the empty text.
    static bool IsNullOrEmpty(const std::string* source) { return source == nullptr || source->empty(); }
    /// IsEmpty of a text that cannot be none.
    static bool IsNullOrEmpty(std::string_view source) { return source.empty(); }
    /// The opposite of IsNullOrEmpty.
    static bool IsNotNullOrEmpty(const std::string* source) { return !IsNullOrEmpty(source); }
    /// The opposite of IsNullOrEmpty of a text that cannot be none.
    static bool IsNotNullOrEmpty(std::string_view source) { return !IsNullOrEmpty(source); }
    /// True for none, the empty text, or a text of Unicode white space only.
    static bool IsNullOrWhiteSpace(const std::string* source) {
        return source == nullptr || IsNullOrWhiteSpace(std::string_view(*source));
    }
    /// True for the empty text or a text of Unicode white space only.
    static bool IsNullOrWhiteSpace(std::string_view source);
    /// The opposite of IsNullOrWhiteSpace.
    static bool IsNotNullOrWhiteSpace(const std::string* source) { return !IsNullOrWhiteSpace(source); }
    /// The opposite of IsNullOrWhiteSpace of a text that cannot be none.
    static bool IsNotNullOrWhiteSpace(std::string_view source) { return !IsNullOrWhiteSpace(source); }
};
