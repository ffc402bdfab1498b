#include "engine/assets/Texture.h"

#include <algorithm>
#include <cmath>
#include <limits>

#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

namespace engine {

namespace {
std::uint8_t ToByte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// stb_image grows its buffer of compressed data to the length each PNG chunk announces before it reads the chunk,
// so a file of a few bytes announcing 2 GB takes 2 GB. Every chunk of a sound file lies inside it, up to IEND.
bool PngChunksFit(const std::vector<std::uint8_t>& bytes) {
    static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};
    if (bytes.size() < sizeof kSignature || !std::equal(kSignature, kSignature + 8, bytes.begin()))
        return true;  // Not a PNG: the decoder judges it.
    std::size_t at = sizeof kSignature;
    while (bytes.size() - at >= 8) {
        const std::size_t length = (std::size_t{bytes[at]} << 24) | (std::size_t{bytes[at + 1]} << 16) |
                                   (std::size_t{bytes[at + 2]} << 8) | std::size_t{bytes[at + 3]};
        if (length > bytes.size() - at - 8)
            return false;
        if (std::equal(bytes.begin() + static_cast<std::ptrdiff_t>(at) + 4,
                       bytes.begin() + static_cast<std::ptrdiff_t>(at) + 8, "IEND"))
            return true;
        at += 8 + length + std::min<std::size_t>(4, bytes.size() - at - 8 - length);
    }
    return true;
}

// The stb_image of Debian 12 builds a JPEG Huffman table from the 16 code counts of its DHT segment without
// checking that they add up to at most 256 codes: more write past the table (memory corruption from a sprite
// file or a downloaded picture, even when only its size is read). Its later versions refuse such a table; this
// refuses the file before the decoder sees it, walking the markers as the decoder does (tables between scans of
// a progressive picture included).
bool JpegHuffmanTablesFit(const std::vector<std::uint8_t>& bytes) {
    const std::size_t size = bytes.size();
    if (size < 2 || bytes[0] != 0xff)
        return true;  // Not a JPEG (whose start marker may follow any number of fill bytes): the decoder judges it.
    auto byte = [&](std::size_t i) {
        return i < size ? bytes[i] : std::uint8_t{0};
    };  // the decoder reads 0 past the end
    std::size_t at = 0;
    while (at + 1 < size) {
        const std::uint8_t marker = bytes[at + 1];
        if (bytes[at] != 0xff || marker == 0xff) {
            ++at;  // scan data, or fill bytes before a marker
        } else if (marker == 0x00 || marker == 0x01 || marker == 0xd8 || (marker >= 0xd0 && marker <= 0xd7)) {
            at += 2;  // a stuffed 0xff, or a marker without a segment
        } else if (marker == 0xd9) {
            return true;
        } else if (marker != 0xc4) {
            at += 2 + ((std::size_t{byte(at + 2)} << 8) | byte(at + 3));
        } else {
            long left = static_cast<long>((std::size_t{byte(at + 2)} << 8) | byte(at + 3)) - 2;
            std::size_t table = at + 4;
            while (left > 0) {
                std::size_t codes = 0;
                for (std::size_t i = 1; i <= 16; ++i)
                    codes += byte(table + i);
                if (codes > 256)
                    return false;
                table += 17 + codes;
                left -= static_cast<long>(17 + codes);
                if (table > size)
                    return true;  // The decoder runs out of data and refuses the file.
            }
            at = table;
        }
    }
    return true;
}
}  // namespace

Texture::Texture(int w, int h) {
    Resize(w, h);
}

void Texture::Resize(int newWidth, int newHeight) {
    width = std::max(0, newWidth);
    height = std::max(0, newHeight);
    rgba.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
    ++version;
}

Color Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height)
        return Color(0, 0, 0, 0);
    std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return Color(rgba[i] / 255.0f, rgba[i + 1] / 255.0f, rgba[i + 2] / 255.0f, rgba[i + 3] / 255.0f);
}

void Texture::SetPixel(int x, int y, const Color& c) {
    if (x < 0 || y < 0 || x >= width || y >= height)
        return;
    std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    rgba[i] = ToByte(c.r);
    rgba[i + 1] = ToByte(c.g);
    rgba[i + 2] = ToByte(c.b);
    rgba[i + 3] = ToByte(c.a);
    ++version;
}

bool Texture::LoadImage(const std::vector<std::uint8_t>& encoded) {
    int w = 0;
    int h = 0;
    int channels = 0;
    if (!ReadImageSize(encoded, w, h) || w > kMaxSide || h > kMaxSide || !PngChunksFit(encoded))
        return false;
    stbi_set_flip_vertically_on_load_thread(1);
    stbi_uc* pixels = stbi_load_from_memory(encoded.data(), static_cast<int>(encoded.size()), &w, &h, &channels, 4);
    if (pixels == nullptr)
        return false;
    width = w;
    height = h;
    rgba.assign(pixels, pixels + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    stbi_image_free(pixels);
    ++version;
    return true;
}

bool Texture::ReadImageSize(const std::vector<std::uint8_t>& encoded, int& outWidth, int& outHeight) {
    int channels = 0;
    outWidth = 0;
    outHeight = 0;
    if (encoded.empty() || encoded.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()) ||
        !JpegHuffmanTablesFit(encoded))
        return false;
    return stbi_info_from_memory(encoded.data(), static_cast<int>(encoded.size()), &outWidth, &outHeight, &channels) !=
           0;
}

}  // namespace engine
