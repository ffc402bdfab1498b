#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/FormatError.h"
#include "game/foundation/KelEncryptSettings.h"
#include "game/foundation/KelEncryptUtil.h"
#include "tests/support/SceneContext.h"

namespace {

// The known answers below were computed with the OpenSSL command line for this key and vector:
//   printf '%s' TEXT | openssl enc -des-cbc -K 546573744b657931 -iv 0102030405060708 -base64
void UseTestKey() {
    KelEncryptSettings* settings = KelEncryptSettings::Instance();
    settings->key = "TestKey1";
    settings->initializationVector = {1, 2, 3, 4, 5, 6, 7, 8};
}

TEST(KelEncryptUtilTest, TheCiphertextIsStandardDesCbcWithPkcs7PaddingInBase64) {
    test::SceneContext ctx;  // the reset afterwards brings the shipped settings back
    UseTestKey();
    EXPECT_EQ(KelEncryptUtil::EncryptString(""), "fLAXM+pNS6o=");
    EXPECT_EQ(KelEncryptUtil::EncryptString("Dodgeball"), "+YbcapPfJfPGCzrJfwARQQ==");
    EXPECT_EQ(KelEncryptUtil::EncryptString("Grüße"), "3xz9Ye4toUU=");
}

TEST(KelEncryptUtilTest, EveryTextComesBackAndItsCiphertextIsTheNextWholeBlockAboveIt) {
    test::SceneContext ctx;
    struct Case {
        std::string text;
        std::size_t base64Length;
    };
    const Case cases[] = {
        {"", 12},
        {"a", 12},
        {"1234567", 12},
        {"12345678", 24},
        {"Grüße, 世界", 24},
        {std::string(100, 'x'), 140},
        {std::string("nul\0inside", 10), 24},
    };
    for (const Case& c : cases) {
        const std::string encrypted = KelEncryptUtil::EncryptString(c.text);
        EXPECT_EQ(encrypted.size(), c.base64Length) << c.text;
        EXPECT_EQ(encrypted.find_first_of("\r\n"), std::string::npos);
        EXPECT_EQ(KelEncryptUtil::DecryptString(encrypted), c.text);
    }
}

TEST(KelEncryptUtilTest, ATextThatIsNotACiphertextOfThisKeyFailsWithAFormatError) {
    test::SceneContext ctx;
    UseTestKey();
    // "12345678" takes two blocks; its first block alone ends in '8', which is no PKCS #7 padding. The last
    // case was made by OpenSSL as above from two bytes that are not UTF-8.
    struct Case {
        const char* text;
        const char* says;
    };
    const Case cases[] = {
        {"not base64!", "not valid Base64"}, {"fLAX=M+pNS6o", "not valid Base64"},
        {"fLAXM+pNS6o", "not valid Base64"}, {"fLAXM+pNS6o===", "not valid Base64"},
        {"", "not a DES ciphertext"},        {"QUJD", "not a DES ciphertext"},
        {"vW5kYfyCm6E=", "padding"},         {"mI+zrL5knC8=", "not UTF-8"},  // the bytes ff fe, well padded but no text
    };
    for (const Case& c : cases) {
        try {
            KelEncryptUtil::DecryptString(c.text);
            ADD_FAILURE() << c.text << " was decrypted";
        } catch (const engine::FormatError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << c.text << ": " << e.what();
        }
    }
    EXPECT_EQ(KelEncryptUtil::DecryptString(" fLAX\nM+pN S6o= "), "");
    // Bytes that are not text could never come back out as text, so they are refused going in.
    EXPECT_THROW(KelEncryptUtil::EncryptString("broken \xff text"), engine::FormatError);
}

TEST(KelEncryptUtilTest, AMisconfiguredKeyIsRefusedWithoutShowingIt) {
    test::SceneContext ctx;
    engine::LogCapture log;
    KelEncryptSettings* settings = KelEncryptSettings::Instance();
    settings->key = "Secret7";
    try {
        KelEncryptUtil::EncryptString("x");
        ADD_FAILURE() << "a 7-character key was used";
    } catch (const std::invalid_argument& e) {
        EXPECT_EQ(std::string(e.what()).find("Secret7"), std::string::npos);
    }
    settings->key = "TestKey1";
    settings->initializationVector = {1, 2, 3};
    EXPECT_THROW(KelEncryptUtil::EncryptString("x"), std::invalid_argument);
    settings->initializationVector = {1, 2, 3, 4, 5, 6, 7, 256};
    EXPECT_THROW(KelEncryptUtil::DecryptString("fLAXM+pNS6o="), std::invalid_argument);
    EXPECT_TRUE(log.Entries().empty());
}

}  // namespace
