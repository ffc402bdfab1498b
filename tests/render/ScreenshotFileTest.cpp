/*
 * Writes a 2 x 2 picture to different kinds of target and checks both the answer and what is on
 * disk afterwards. Each row of the table prepares its target in a folder that has just been
 * emptied, so the rows do not depend on one another. A row without a problem text must yield a
 * PNG; the others must fail with an error that names the problem and the path.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/render/ScreenshotFile.h"

namespace {

// Reads the bytes unchanged; a file that cannot be opened gives an empty string.
std::string Contents(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST(ScreenshotFile, APictureIsWrittenByRenameAndNeverReplacesOrRemovesWhatIsNotARegularFile) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("dodgeball-shot-" + std::to_string(::getpid()));
    // Four bytes for each of 2 x 2 pixels, 16 in all.
    const std::vector<std::uint8_t> pixels(4 * 2 * 2, 200);
    struct Case {
        const char* what;
        // Called in the loop after the folder is emptied; a target made while the table is built
        // would be deleted again before the write.
        std::function<std::string()> prepare;  // makes the target, returns its path
        const char* problem;                   // null: written
    };
    const Case cases[] = {
        {"a new file", [&] { return (dir / "new.png").string(); }, nullptr},
        {"an old picture",
         [&] {
             std::ofstream(dir / "old.png") << "old";
             return (dir / "old.png").string();
         },
         nullptr},
        {"a pipe",
         [&] {
             ::mkfifo((dir / "pipe.png").c_str(), 0600);
             return (dir / "pipe.png").string();
         },
         "is not a regular file"},
        {"a link to a file",
         [&] {
             std::ofstream(dir / "kept.txt") << "kept";
             fs::create_symlink(dir / "kept.txt", dir / "link.png");
             return (dir / "link.png").string();
         },
         "is not a regular file"},
        {"a device", [] { return std::string("/dev/full"); }, "is not a regular file"},
        {"a missing folder", [&] { return (dir / "none" / "a.png").string(); }, "does not exist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir);
        fs::create_directories(dir);
        const std::string path = c.prepare();
        std::error_code ec;
        // symlink_status looks at the link itself instead of following it, so a link replaced by a
        // picture shows as a changed type.
        const fs::file_type typeBefore = fs::symlink_status(path, ec).type();
        std::string error;
        const bool written = engine::ScreenshotFile::WritePng(path, 2, 2, pixels, error);
        if (c.problem == nullptr) {
            EXPECT_TRUE(written) << error;
            // The first byte of a PNG file is not a letter, so the name is read from index 1.
            EXPECT_EQ(Contents(path).substr(1, 3), "PNG");
        } else {
            EXPECT_FALSE(written);
            EXPECT_NE(error.find(c.problem), std::string::npos) << error;
            EXPECT_NE(error.find(path), std::string::npos) << error;
            EXPECT_EQ(fs::symlink_status(path, ec).type(), typeBefore) << "the target is left as it was";
        }
        // Nothing but what the case made is left beside the target.
        std::vector<std::string> left;
        for (const auto& entry : fs::directory_iterator(dir, ec))
            left.push_back(entry.path().filename().string());
        for (const std::string& name : left)
            EXPECT_EQ(name.find(".tmp-"), std::string::npos) << name;
        // Made by the link row alone. A write that followed the link would have changed this text.
        if (fs::exists(dir / "kept.txt"))
            EXPECT_EQ(Contents(dir / "kept.txt"), "kept") << "the linked file is untouched";
    }
    fs::remove_all(dir);
}
