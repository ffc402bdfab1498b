#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/Texture.h"

namespace {

void AppendBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size) {
    std::uint32_t crc = 0xffffffffu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void AppendChunk(std::vector<std::uint8_t>& png, const char* type, const std::vector<std::uint8_t>& data,
                 std::uint32_t announcedLength) {
    AppendBigEndian(png, announcedLength);
    const std::size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    AppendBigEndian(png, Crc32(png.data() + start, png.size() - start));
}

// A sound RGBA PNG of `width` x 1 transparent pixels, its image data in one uncompressed deflate block; the IDAT
// chunk may announce another length than it holds.
std::vector<std::uint8_t> Png(std::uint32_t width, std::uint32_t idatLength = 0) {
    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};
    std::vector<std::uint8_t> header;
    AppendBigEndian(header, width);
    AppendBigEndian(header, 1);
    header.insert(header.end(), {8, 6, 0, 0, 0});
    AppendChunk(png, "IHDR", header, 13);
    const std::size_t row = 1 + std::size_t{width} * 4;  // filter byte, then the pixels
    std::vector<std::uint8_t> deflate = {0x78,
                                         0x01,
                                         0x01,
                                         static_cast<std::uint8_t>(row),
                                         static_cast<std::uint8_t>(row >> 8),
                                         static_cast<std::uint8_t>(~row),
                                         static_cast<std::uint8_t>(~row >> 8)};
    deflate.resize(deflate.size() + row, 0);
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (std::size_t i = 0; i < row; ++i)
        b = (b + a) % 65521;  // every byte is 0, so a stays 1
    AppendBigEndian(deflate, (b << 16) | a);
    AppendChunk(png, "IDAT", deflate, idatLength != 0 ? idatLength : static_cast<std::uint32_t>(deflate.size()));
    AppendChunk(png, "IEND", {}, 0);
    return png;
}

}  // namespace

TEST(Texture, APictureDecodesUnlessItIsWiderThanTheLimitOrItsTablesAnnounceMoreThanTheyMayHold) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        bool sized;  // ReadImageSize answers
        int width;   // 0: refused
    };
    const Case cases[] = {
        {"a picture 16 wide", Png(16), true, 16},
        {"a picture as wide as the limit", Png(engine::Texture::kMaxSide), true, engine::Texture::kMaxSide},
        // Decoded, it once took the memory its header asked for, however small the file.
        {"a picture past the limit", Png(engine::Texture::kMaxSide + 1), true, 0},
        // The decoder once reserved the 2 GB before it found the bytes missing.
        {"an image data chunk announcing 2 GB", Png(16, 0x7fffff00u), true, 0},
        {"no picture at all", std::vector<std::uint8_t>{'n', 'o'}, false, 0},
        // The decoder wrote the 512 code lengths past its table of 257 (even when only the size was asked).
        {"a JPEG Huffman table of 512 codes",
         std::vector<std::uint8_t>{0xff, 0xd8, 0xff, 0xc4, 0x02, 0x13, 0x00, 32, 32, 32, 32, 32,
                                   32,   32,   32,   32,   32,   32,   32,   32, 32, 32, 32},
         false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Texture texture;
        int width = 0;
        int height = 0;
        EXPECT_EQ(engine::Texture::ReadImageSize(c.bytes, width, height), c.sized);
        EXPECT_EQ(texture.LoadImage(c.bytes), c.width > 0);
        EXPECT_EQ(texture.Width(), c.width);
        EXPECT_EQ(texture.Height(), c.width > 0 ? 1 : 0);
        EXPECT_EQ(texture.Rgba().size(), static_cast<std::size_t>(c.width) * 4);
    }
}
