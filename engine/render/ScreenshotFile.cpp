/*
 * Turns a block of RGBA pixels into a PNG file on disk, and can tell beforehand whether a path
 * could take one. The image is flipped and encoded wholly in memory, so the disk is touched only
 * once the complete PNG exists. The path check then runs again as part of the write, since folders
 * and files may have changed after an earlier call. Failures come back as text for the caller to
 * show.
 */
#include "engine/render/ScreenshotFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace engine {
namespace {

// The encoder's output callback: `context` is the vector given to stb, and each call adds to its
// end, so the bytes stay in order however many calls are made.
void Append(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

// Returns an empty string when the path will do, otherwise the reason it won't. It creates and
// opens nothing.
std::string ScreenshotFile::CheckWritable(const std::string& path) {
    namespace fs = std::filesystem;
    if (path.empty())
        return "no file name was given";
    const fs::path file(path);
    fs::path folder = file.parent_path();
    // A bare name such as "shot.png" has no parent path; it means the current folder.
    if (folder.empty())
        folder = ".";
    std::error_code ec;
    if (fs::is_directory(file, ec))
        return path + " is a folder";
    // The picture replaces the file by a rename: a device, a pipe or a link in its place would be replaced too.
    struct stat info {};
    // lstat looks at a link itself rather than its target. When it fails, as for a file that does
    // not exist yet, the path passes this test.
    if (::lstat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
        return path + " is not a regular file";
    if (!fs::is_directory(folder, ec))
        return "the folder " + folder.string() + " does not exist";
    // The folder's permission is what counts, because creating and renaming entries changes the
    // folder.
    if (::access(folder.c_str(), W_OK) != 0)
        return "the folder " + folder.string() + " is not writable: " + std::strerror(errno);
    return {};
}

bool ScreenshotFile::WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
                              std::string& outError) {
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    // The sign tests come first, so a `row` computed from a negative width is never used.
    if (width <= 0 || height <= 0 || rgba.size() < row * static_cast<std::size_t>(height)) {
        outError = "cannot write the screenshot " + path + ": no pixels were read";
        return false;
    }
    // PNG rows run top-down; the framebuffer's run bottom-up.
    std::vector<std::uint8_t> flipped(row * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        // With height 3, output row 0 comes from source row 2.
        std::memcpy(&flipped[static_cast<std::size_t>(y) * row], &rgba[static_cast<std::size_t>(height - 1 - y) * row],
                    row);
    }
    std::vector<std::uint8_t> png;
    if (stbi_write_png_to_func(Append, &png, width, height, 4, flipped.data(), static_cast<int>(row)) == 0) {
        outError = "cannot encode the screenshot " + path + " as PNG";
        return false;
    }
    // Written beside the target and renamed over it: a failed write leaves the old picture (or nothing) and
    // never removes a file this run did not make.
    if (std::string problem = CheckWritable(path); !problem.empty()) {
        outError = "cannot write the screenshot " + path + ": " + problem;
        return false;
    }
    const std::string temporary = path + ".tmp-" + std::to_string(::getpid());
    // O_EXCL refuses a name that already exists, so the unlink further down can only hit a file
    // created here.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        outError = "cannot write the screenshot " + path + ": " + temporary + ": " + std::strerror(errno);
        return false;
    }
    std::size_t done = 0;
    int writeErrno = 0;
    while (done < png.size()) {
        const ssize_t n = ::write(fd, png.data() + done, png.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write of zero bytes sets no errno, so it is reported as a full disk instead of
            // looping forever.
            writeErrno = n < 0 ? errno : ENOSPC;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    // Flushed before the rename, so the final name is not given to data still waiting to reach the
    // disk.
    if (writeErrno == 0 && ::fsync(fd) != 0)
        writeErrno = errno;
    // Closed even after a failure, but the first error is the one kept.
    if (::close(fd) != 0 && writeErrno == 0)
        writeErrno = errno;
    if (writeErrno == 0 && std::rename(temporary.c_str(), path.c_str()) != 0)
        writeErrno = errno;
    if (writeErrno != 0) {
        outError = "cannot write the screenshot " + path + ": " + std::strerror(writeErrno);
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
