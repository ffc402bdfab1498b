#include "engine/render/ScreenshotFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include <unistd.h>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace engine {
namespace {

void Append(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

std::string ScreenshotFile::CheckWritable(const std::string& path) {
    namespace fs = std::filesystem;
    if (path.empty())
        return "no file name was given";
    const fs::path file(path);
    fs::path folder = file.parent_path();
    if (folder.empty())
        folder = ".";
    std::error_code ec;
    if (fs::is_directory(file, ec))
        return path + " is a folder";
    if (!fs::is_directory(folder, ec))
        return "the folder " + folder.string() + " does not exist";
    if (::access(folder.c_str(), W_OK) != 0)
        return "the folder " + folder.string() + " is not writable: " + std::strerror(errno);
    return {};
}

bool ScreenshotFile::WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
                              std::string& outError) {
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    if (width <= 0 || height <= 0 || rgba.size() < row * static_cast<std::size_t>(height)) {
        outError = "cannot write the screenshot " + path + ": no pixels were read";
        return false;
    }
    // PNG rows run top-down; the framebuffer's run bottom-up.
    std::vector<std::uint8_t> flipped(row * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        std::memcpy(&flipped[static_cast<std::size_t>(y) * row], &rgba[static_cast<std::size_t>(height - 1 - y) * row],
                    row);
    }
    std::vector<std::uint8_t> png;
    if (stbi_write_png_to_func(Append, &png, width, height, 4, flipped.data(), static_cast<int>(row)) == 0) {
        outError = "cannot encode the screenshot " + path + " as PNG";
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        outError = "cannot write the screenshot " + path + ": " + std::strerror(errno);
        return false;
    }
    const bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
    const int writeErrno = errno;
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        outError = "cannot write the screenshot " + path + ": " + std::strerror(written ? errno : writeErrno);
        std::remove(path.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
