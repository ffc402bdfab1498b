#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace engine {

namespace detail {

/// The byte-at-a-time lookup table of the reflected CRC-32 polynomial.
constexpr std::array<std::uint32_t, 256> MakeCrc32Table() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int bit = 0; bit < 8; ++bit) {
            c = (c & 1u) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
        table[i] = c;
    }
    return table;
}

/// The table, built once at compile time.
inline constexpr std::array<std::uint32_t, 256> kCrc32Table = MakeCrc32Table();

}  // namespace detail

/// The standard CRC-32 (reflected, polynomial 0xEDB88320, start and final xor 0xFFFFFFFF) of the bytes.
constexpr std::uint32_t Crc32(std::string_view bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (char c : bytes) {
        crc = detail::kCrc32Table[(crc ^ static_cast<unsigned char>(c)) & 0xFFu] ^ (crc >> 8);
    }
    return crc ^ 0xFFFFFFFFu;
}

/// The id of an animation parameter or state name: the CRC-32 of its UTF-8 bytes read as a signed int. State ids
/// hash the full path, "Layer.State". Usable at compile time.
constexpr std::int32_t NameHash(std::string_view name) {
    return static_cast<std::int32_t>(Crc32(name));
}

/// NameHash() of a UTF-8 literal (u8"...").
constexpr std::int32_t NameHash(std::u8string_view name) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (char8_t c : name) {
        crc = detail::kCrc32Table[(crc ^ static_cast<std::uint32_t>(c)) & 0xFFu] ^ (crc >> 8);
    }
    return static_cast<std::int32_t>(crc ^ 0xFFFFFFFFu);
}

}  // namespace engine
