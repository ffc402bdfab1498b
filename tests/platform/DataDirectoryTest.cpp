/*
 * Checks where the game's data folder lies by default and how missing folders are made. Default is
 * computed from two environment variables, which the first test replaces for the length of each
 * case; Ensure works on real temporary folders and reports failure through its return value and an
 * error text.
 */
#include <gtest/gtest.h>

#include "engine/platform/DataDirectory.h"
#include "tests/platform/PlatformTestSupport.h"

using engine::DataDirectory;
using platform_test::Permissions;
using platform_test::ScopedEnv;
using platform_test::TempDirectory;

TEST(DataDirectory, TheDefaultIsUnderXdgDataHomeOrElseUnderTheHomeFolder) {
    struct Case {
        // An empty or relative value counts like a missing one, so those cases fall back to
        // .local/share under the home folder.
        std::optional<std::string> xdg;
        std::optional<std::string> home;
        std::filesystem::path expected;
    };
    const Case cases[] = {
        {"/data/xdg", "/home/player", "/data/xdg/dodgeball-arena"},
        {std::nullopt, "/home/player", "/home/player/.local/share/dodgeball-arena"},
        {"", "/home/player", "/home/player/.local/share/dodgeball-arena"},
        {"relative/dir", "/home/player", "/home/player/.local/share/dodgeball-arena"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.string());
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(DataDirectory::Default(), c.expected);
    }
}

TEST(DataDirectory, EnsureCreatesMissingFoldersPrivateAndLeavesExistingOnesAlone) {
    TempDirectory dir;
    // Differs from the 0700 given to new folders, so a mode change on the existing folder would
    // show.
    std::filesystem::permissions(dir.Path(), std::filesystem::perms(0755));
    std::string error;
    ASSERT_TRUE(DataDirectory::Ensure(dir / "a" / "b" / "c", error)) << error;
    EXPECT_EQ(Permissions(dir.Path()), 0755u);
    // The folders in between get the private mode too, not just the last one.
    EXPECT_EQ(Permissions(dir / "a"), 0700u);
    EXPECT_EQ(Permissions(dir / "a" / "b" / "c"), 0700u);
    // Ensure can be repeated: an existing folder is a success, also when the path ends in a slash.
    EXPECT_TRUE(DataDirectory::Ensure(dir / "a" / "b" / "c", error)) << error;
    EXPECT_TRUE(DataDirectory::Ensure(dir / "a" / "b/", error)) << error;
}

TEST(DataDirectory, EnsureReportsAFileInTheWayAndAnEmptyPath) {
    TempDirectory dir;
    platform_test::WriteFile(dir / "file", "x");
    std::string error;
    EXPECT_FALSE(DataDirectory::Ensure(dir / "file" / "sub", error));
    // The message names the part of the path that blocks, "file", and not the requested "sub"
    // below it.
    EXPECT_NE(error.find((dir / "file").string() + " is not a folder"), std::string::npos) << error;
    EXPECT_FALSE(DataDirectory::Ensure(dir / "file", error));
    EXPECT_FALSE(DataDirectory::Ensure("", error));
    // Comparing the whole text also shows that the earlier message was replaced and not added to.
    EXPECT_EQ(error, "no data directory given");
}
