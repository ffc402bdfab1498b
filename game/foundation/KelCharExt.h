#pragma once

/// Character tests.
class KelCharExt {
public:
    /// Holds only static members.
    KelCharExt() = delete;

    /// True for the plain space U+0020 only.
    static constexpr bool IsWhitespace(char c) { return c == ' '; }
    /// False for the plain space U+0020 only.
    static constexpr bool IsNotWhitespace(char c) { return !IsWhitespace(c); }
};
