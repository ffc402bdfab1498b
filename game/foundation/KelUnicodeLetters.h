#pragma once

/// Which code points are letters: the general categories Lu, Ll, Lt, Lm and Lo of Unicode 14.
///
/// The C library's "alpha" class is wider (letter numbers such as U+2160, circled letters, combining marks) and
/// changes with the locale; this table does neither.
class KelUnicodeLetters {
public:
    /// Holds only static members.
    KelUnicodeLetters() = delete;

    /// True when `codePoint` is a letter.
    static bool Contains(char32_t codePoint);
};
