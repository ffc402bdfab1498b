/*
 * Encrypts text to Base64 and back with DES in CBC mode. Encryption checks the UTF-8, pads to
 * whole blocks, encrypts and encodes; decryption runs the same steps backwards and checks the
 * input at each stage. Both directions take key and vector from the settings on each call, so a
 * text can be read back only under the settings it was written with. Malformed text raises
 * FormatError, and unusable settings raise std::invalid_argument.
 */
#include "game/foundation/KelEncryptUtil.h"

#include <array>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include <nettle/base64.h>
#include <nettle/cbc.h>
#include <nettle/des.h>

#include "engine/platform/FormatError.h"
#include "game/foundation/KelEncryptSettings.h"

namespace {

using Block = std::array<std::uint8_t, DES_BLOCK_SIZE>;

// Made afresh for each call, because the CBC functions overwrite the vector as they go; reusing
// one would make a second result depend on the first.
struct Cipher {
    des_ctx ctx{};
    Block iv{};
};

// Reads the configured key and vector. The messages say what is wrong with them, never what they are.
Cipher ConfiguredCipher() {
    const KelEncryptSettings& settings = KelEncryptSettings::Current();
    if (settings.key.size() != DES_KEY_SIZE)
        throw std::invalid_argument("KelEncryptSettings: the key must be exactly 8 ASCII characters");
    // The cast matters where char is signed: a byte such as 0xc3 would be negative there and slip
    // past the comparison.
    for (char c : settings.key) {
        if (static_cast<unsigned char>(c) > 0x7f)
            throw std::invalid_argument("KelEncryptSettings: the key must be exactly 8 ASCII characters");
    }
    if (settings.initializationVector.size() != DES_BLOCK_SIZE)
        throw std::invalid_argument("KelEncryptSettings: the initialisation vector must be exactly 8 bytes");
    Cipher cipher;
    for (std::size_t i = 0; i < DES_BLOCK_SIZE; ++i) {
        // Checked as an int before narrowing, since 256 would otherwise silently become 0 and -1
        // would become 255.
        const int byte = settings.initializationVector[i];
        if (byte < 0 || byte > 255)
            throw std::invalid_argument("KelEncryptSettings: each byte of the initialisation vector is 0 to 255");
        cipher.iv[i] = static_cast<std::uint8_t>(byte);
    }
    // The return value only flags the handful of weak DES keys; the key is set either way, as elsewhere.
    des_set_key(&cipher.ctx, reinterpret_cast<const std::uint8_t*>(settings.key.data()));
    return cipher;
}

bool IsBase64Space(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool IsBase64Letter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

// White space is dropped first, so the length rule applies to what remains. Error positions still
// count from the start of the original text, white space included.
std::vector<std::uint8_t> DecodeBase64(std::string_view text) {
    std::string compact;
    compact.reserve(text.size());
    std::size_t padding = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (IsBase64Space(c))
            continue;
        // Once a "=" has been seen, only more "=" or white space may follow, so "YW=I" is refused
        // at its last character.
        if (c == '=') {
            ++padding;
        } else if (!IsBase64Letter(c) || padding > 0) {
            throw engine::FormatError("the text is not valid Base64 (unexpected character at position " +
                                      std::to_string(i) + ")");
        }
        compact += c;
    }
    if (compact.size() % 4 != 0 || padding > 2)
        throw engine::FormatError("the text is not valid Base64 (its length or its \"=\" padding is wrong)");
    // The buffer is sized for the largest possible result and cut to the decoded length
    // afterwards: 12 characters reserve 9 bytes, but with one "=" only 8 are kept.
    std::vector<std::uint8_t> bytes(BASE64_DECODE_LENGTH(compact.size()));
    base64_decode_ctx ctx;
    base64_decode_init(&ctx);
    std::size_t length = bytes.size();
    if (base64_decode_update(&ctx, &length, bytes.data(), compact.size(), compact.data()) != 1 ||
        base64_decode_final(&ctx) != 1) {
        throw engine::FormatError("the text is not valid Base64");
    }
    bytes.resize(length);
    return bytes;
}

// Walks the bytes one sequence at a time. The lead byte gives the length, and 0 marks a byte that
// cannot start a sequence. For e2 82 ac the length is 3 and both followers match 10xxxxxx; e2 82
// alone fails because the sequence runs past the end. Empty input is valid.
template <class Bytes>
bool IsUtf8(const Bytes& bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        const auto lead = static_cast<std::uint8_t>(bytes[i]);
        std::size_t length = lead < 0x80                    ? 1
                             : lead >= 0xc2 && lead <= 0xdf ? 2
                             : lead >= 0xe0 && lead <= 0xef ? 3
                             : lead >= 0xf0 && lead <= 0xf4 ? 4
                                                            : 0;
        if (length == 0 || i + length > bytes.size())
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<std::uint8_t>(bytes[i + k]) & 0xc0) != 0x80)
                return false;
        }
        const auto second = length > 1 ? static_cast<std::uint8_t>(bytes[i + 1]) : std::uint8_t{0};
        // These leads narrow the range of their second byte: e0 and f0 to exclude overlong forms,
        // ed to exclude surrogates, and f4 to stay at or below U+10FFFF.
        if ((lead == 0xe0 && second < 0xa0) || (lead == 0xed && second >= 0xa0) || (lead == 0xf0 && second < 0x90) ||
            (lead == 0xf4 && second >= 0x90)) {
            return false;
        }
        i += length;
    }
    return true;
}

}  // namespace

std::string KelEncryptUtil::EncryptString(std::string_view value) {
    // What cannot come back out as text is refused here, not discovered at decryption.
    if (!IsUtf8(value))
        throw engine::FormatError("the text to encrypt is not valid UTF-8");
    Cipher cipher = ConfiguredCipher();
    // The result is 1 to 8, never 0, so there is always padding to remove: 5 bytes of text get
    // three bytes of value 3, and 8 bytes get eight of value 8.
    const std::size_t padLength = DES_BLOCK_SIZE - value.size() % DES_BLOCK_SIZE;
    std::vector<std::uint8_t> plain(value.begin(), value.end());
    plain.insert(plain.end(), padLength, static_cast<std::uint8_t>(padLength));
    std::vector<std::uint8_t> encrypted(plain.size());
    cbc_encrypt(&cipher.ctx, reinterpret_cast<nettle_cipher_func*>(des_encrypt), DES_BLOCK_SIZE, cipher.iv.data(),
                plain.size(), encrypted.data(), plain.data());
    std::string text(BASE64_ENCODE_RAW_LENGTH(encrypted.size()), '\0');
    base64_encode_raw(text.data(), encrypted.size(), encrypted.data());
    return text;
}

std::string KelEncryptUtil::DecryptString(std::string_view value) {
    std::vector<std::uint8_t> encrypted = DecodeBase64(value);
    // Refusing empty input here is also what allows plain.back() below to be read.
    if (encrypted.empty() || encrypted.size() % DES_BLOCK_SIZE != 0)
        throw engine::FormatError("the text is not a DES ciphertext (not a whole number of 8-byte blocks)");
    Cipher cipher = ConfiguredCipher();
    std::vector<std::uint8_t> plain(encrypted.size());
    cbc_decrypt(&cipher.ctx, reinterpret_cast<nettle_cipher_func*>(des_decrypt), DES_BLOCK_SIZE, cipher.iv.data(),
                encrypted.size(), plain.data(), encrypted.data());
    const std::uint8_t padLength = plain.back();
    // The range test comes first and bounds the loop: with at least 8 bytes present, a length of
    // at most 8 cannot index before the start. A last byte of 3 requires the last three bytes all
    // to be 3.
    bool padded = padLength >= 1 && padLength <= DES_BLOCK_SIZE;
    for (std::size_t i = 0; padded && i < padLength; ++i)
        padded = plain[plain.size() - 1 - i] == padLength;
    if (!padded)
        throw engine::FormatError("the ciphertext does not decrypt with this key (its padding is not valid)");
    plain.resize(plain.size() - padLength);
    // A second check for a wrong key, whose output may happen to end in bytes that look like
    // padding.
    if (!IsUtf8(plain))
        throw engine::FormatError("the ciphertext does not decrypt with this key (the result is not UTF-8 text)");
    return std::string(plain.begin(), plain.end());
}
