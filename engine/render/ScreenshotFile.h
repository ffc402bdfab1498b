#pragma once

// Private to engine/render: PNG files of the framebuffer.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// Encodes and writes screenshots.
class ScreenshotFile {
public:
    /// Empty when `path` can be created (its folder exists and is writable), else why not.
    static std::string CheckWritable(const std::string& path);
    /// Writes `width` x `height` RGBA pixels whose rows run bottom-up (as GL reads them) as a PNG; false
    /// with a message naming the file when it cannot be written.
    static bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
                         std::string& outError);
};

}  // namespace engine
