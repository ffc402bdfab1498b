#pragma once

#include <string>
#include <string_view>

/// A small text cipher for callers that want to obscure a stored text: DES in cipher-block-chaining mode with
/// PKCS #7 padding over the UTF-8 bytes, written as Base64 (standard alphabet, "=" padding, no line breaks).
///
/// The key and initialisation vector come from KelEncryptSettings. The ciphertext of n bytes of text is the
/// next multiple of 8 bytes above n (8 more when n already is one), so the empty text gives 12 characters.
/// DES is long broken: this hides a text from a casual look, it does not protect it.
class KelEncryptUtil {
public:
    /// Holds only static members.
    KelEncryptUtil() = delete;

    /// The Base64 ciphertext of `value`. Throws engine::FormatError when `value` is not UTF-8 text, and
    /// std::invalid_argument when the configured key or vector is not 8 bytes.
    static std::string EncryptString(std::string_view value);
    /// The text that EncryptString turned into `value`. Throws engine::FormatError when `value` is not Base64
    /// (white space aside), is not a whole number of cipher blocks, or decrypts to bad padding or to bytes that
    /// are not UTF-8 (a wrong key or a damaged text).
    static std::string DecryptString(std::string_view value);
};
