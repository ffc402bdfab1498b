#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Color.h"

namespace engine {

/// A 2D image in memory: width x height RGBA pixels, rows from the bottom up.
class Texture final : public Object {
public:
    Texture() = default;
    Texture(int width, int height);

    int Width() const { return width; }
    int Height() const { return height; }
    /// Resizes and clears to transparent black.
    void Resize(int newWidth, int newHeight);
    /// The pixel at (x, y), 0 outside the image.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const Color& c);
    /// Pixels as 8-bit RGBA, row by row from the bottom.
    const std::vector<std::uint8_t>& Rgba() const { return rgba; }
    std::vector<std::uint8_t>& MutableRgba() {
        ++version;
        return rgba;
    }
    /// The largest width or height LoadImage decodes (a 4-byte pixel each: 256 MB at most).
    static constexpr int kMaxSide = 8192;

    /// Decodes a PNG or JPEG file's bytes into this texture; false (texture unchanged) when they do not decode,
    /// announce a side past kMaxSide, or are a PNG whose chunks announce more bytes than the file holds (the
    /// decoder would reserve them all before finding out).
    bool LoadImage(const std::vector<std::uint8_t>& encoded);
    /// Reads the size a PNG or JPEG file's bytes announce, without decoding the pixels (so that a picture from
    /// elsewhere can be refused before it takes its memory); false when the bytes are no such image, or a JPEG
    /// with a Huffman table of more than 256 codes (which the decoder would write past its table).
    static bool ReadImageSize(const std::vector<std::uint8_t>& encoded, int& outWidth, int& outHeight);
    /// Bumped on every change so that renderers re-upload.
    std::uint32_t Version() const { return version; }

private:
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    std::uint32_t version = 1;
};

}  // namespace engine
