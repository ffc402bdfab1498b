/*
 * Pins name ids to fixed numbers: Crc32 must give the listed checksum of each name's bytes, and
 * NameHash the same 32 bits read as a signed int. One table drives both functions, NameHash also
 * through std::string, and the static_assert holds a compile-time id to the value found at run
 * time.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/math/NameHash.h"

namespace {

using engine::Crc32;
using engine::NameHash;

// Ids are fixed at compile time where they are written as constants.
constexpr std::int32_t hash_Throw = NameHash("Throw");
static_assert(hash_Throw == -1907200461);

TEST(NameHash, IsTheStandardCrc32OfTheUtf8BytesReadAsASignedInt) {
    struct Case {
        const char* name;
        std::uint32_t crc;
        std::int32_t id;
    };
    // Checksums with the top bit set turn negative: 0x8E526E33 is 2387766835, and less 4294967296
    // that is −1907200461.
    const Case cases[] = {
        {"", 0x00000000u, 0},
        {"123456789", 0xCBF43926u, -873187034},
        {"a", 0xE8B7BE43u, -390611389},
        {"Throw", 0x8E526E33u, -1907200461},
        {"HaveBall", 0xCB766FF8u, -881430536},
        {"Velocity", 0x47AEB4FFu, 1202631935},
        {"Hit", 0x629F60A1u, 1654612129},
        {"Base Layer.Idle", 0x55694079u, 1432961145},
        {"\xC3\x9Cn\xC3\xAF\x63\xC3\xB6\x64\xC3\xA9", 0x41FF281Bu, 1107240987},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Crc32(c.name), c.crc) << c.name;
        EXPECT_EQ(NameHash(c.name), c.id) << c.name;
        EXPECT_EQ(NameHash(std::string(c.name)), c.id) << c.name;
    }
    EXPECT_EQ(NameHash(u8"Ünïcödé"), 1107240987);
    EXPECT_EQ(hash_Throw, NameHash(std::string("Thr") + "ow"));
}

TEST(NameHash, NamesThatDifferOnlyInCaseOrPathGetDifferentIds) {
    EXPECT_NE(NameHash("Throw"), NameHash("throw"));
    EXPECT_NE(NameHash("Idle"), NameHash("Base Layer.Idle"));
}

}  // namespace
