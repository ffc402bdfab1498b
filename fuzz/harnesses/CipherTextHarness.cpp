#include <string>

#include "engine/platform/FormatError.h"
#include "fuzz/FuzzHarness.h"
#include "game/foundation/KelEncryptUtil.h"

namespace fuzz {

// Base64 cipher text as the decryption reads it, and any text through a round trip: what decrypts encrypts and
// decrypts to the same text, and every UTF-8 text comes back from its cipher text.
void FuzzCipherText(Input input) {
    PrepareOnce();
    const std::string text(reinterpret_cast<const char*>(input.data()), input.size());
    try {
        const std::string plain = KelEncryptUtil::DecryptString(text);
        Expect(KelEncryptUtil::DecryptString(KelEncryptUtil::EncryptString(plain)) == plain,
               "a decrypted text does not survive encryption");
    } catch (const engine::FormatError&) {
    }
    std::string cipherText;
    try {
        cipherText = KelEncryptUtil::EncryptString(text);
    } catch (const engine::FormatError&) {
        return;  // Not UTF-8: refused before encryption.
    }
    Expect(KelEncryptUtil::DecryptString(cipherText) == text, "a text does not come back from its cipher text");
}

}  // namespace fuzz
