/*
 * Checks, in real temporary folders, that a write either replaces a file as a whole or fails
 * without a trace. Write puts the content into a temporary file beside the target, named after it
 * with .tmp- and two numbers, and then renames it over the target. The tests therefore look at the
 * folder listing as well as the content, and use a simulated crash before the rename to get at the
 * temporary file itself.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "engine/platform/AtomicFile.h"
#include "tests/platform/PlatformTestSupport.h"

using engine::AtomicFile;
using platform_test::ListNames;
using platform_test::Permissions;
using platform_test::ReadFile;
using platform_test::TempDirectory;
using platform_test::WriteFile;

namespace {

/// Sets the process umask for the scope.
struct ScopedUmask {
    // The call sets the new mask and returns the old one. The mask belongs to the whole process,
    // so it has to be put back for later tests.
    explicit ScopedUmask(mode_t mask) : previous(::umask(mask)) {}
    ~ScopedUmask() { ::umask(previous); }
    mode_t previous;
};

}  // namespace

TEST(AtomicFile, ReplacesTheWholeFileWithExactlyTheRequestedPermissions) {
    TempDirectory dir;
    const std::filesystem::path file = dir / "data.bin";
    WriteFile(file, "an old and much longer content that must not leave a tail");
    std::string error;
    {
        // This mask would cut a plainly created 0644 file down to 0600, so the requested mode must
        // be applied regardless of it.
        ScopedUmask umask(0077);
        // The explicit length 9 keeps the zero byte and what follows it; without it the string
        // would end after "new".
        ASSERT_TRUE(AtomicFile::Write(file, std::string("new\0bytes", 9), error, 0644)) << error;
    }
    EXPECT_EQ(ReadFile(file), std::string("new\0bytes", 9));
    EXPECT_EQ(Permissions(file), 0644u);
    {
        // With no mask to narrow the mode, the 0600 checked below can only come from Write's own
        // default.
        ScopedUmask umask(0);
        ASSERT_TRUE(AtomicFile::Write(file, "", error)) << error;
    }
    EXPECT_EQ(ReadFile(file), "");
    EXPECT_EQ(Permissions(file), 0600u);
    // No temporary file may remain beside the target after the two writes.
    EXPECT_EQ(ListNames(dir.Path()), std::vector<std::string>{"data.bin"});
}

TEST(AtomicFile, AFailedWriteNamesThePathAndLeavesNoTrace) {
    TempDirectory dir;
    std::string error;
    // Write does not create the missing parent folder; it reports the system's error for the full
    // target path.
    EXPECT_FALSE(AtomicFile::Write(dir / "missing" / "data.bin", "x", error));
    EXPECT_NE(error.find((dir / "missing" / "data.bin").string()), std::string::npos) << error;
    EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;

    // A folder in the target's place cannot be replaced by a file: the rename fails and the folder stays.
    std::filesystem::create_directory(dir / "taken");
    WriteFile(dir / "taken" / "inside", "kept");
    // Text from the first failure must not be mistaken for the second one's.
    error.clear();
    EXPECT_FALSE(AtomicFile::Write(dir / "taken", "x", error));
    EXPECT_NE(error.find("cannot rename"), std::string::npos) << error;
    EXPECT_EQ(ReadFile(dir / "taken" / "inside"), "kept");
    // The temporary file already existed when the rename failed, so Write has to remove it itself.
    EXPECT_EQ(ListNames(dir.Path()), std::vector<std::string>{"taken"});
}

TEST(AtomicFile, LeftoversOfACrashedWriteAreRemovedButNothingElse) {
    TempDirectory dir;
    WriteFile(dir / "prefs.json", "current");
    WriteFile(dir / "prefs.json.tmp-123-1", "unfinished");
    WriteFile(dir / "prefs.json.tmp-456-9", "unfinished");
    WriteFile(dir / "prefs.json.damaged-20240101T000000Z", "kept");
    WriteFile(dir / "other.json.tmp-1-1", "someone else's");
    // Only the target's own name followed by .tmp- counts: two temporaries go, while the damaged
    // copy and the temporary of other.json stay.
    EXPECT_EQ(AtomicFile::RemoveLeftovers(dir / "prefs.json"), 2);
    EXPECT_EQ(ListNames(dir.Path()),
              (std::vector<std::string>{"other.json.tmp-1-1", "prefs.json", "prefs.json.damaged-20240101T000000Z"}));
}

TEST(AtomicFile, ALeftoverHoldingTheNextTemporaryNameDoesNotStopTheWrite) {
    TempDirectory dir;
    const std::filesystem::path file = dir / "data.bin";
    std::string error;
    // A simulated crash shows which temporary name this process used last; the next ones are taken in advance,
    // as leftovers of an earlier run with the same process id would be.
    AtomicFile::SetCrashBeforeRenameForTesting(true);
    // The result is stored rather than asserted here, so the switch is off again before an
    // assertion can leave the test. Left on, it would break later writes in this process.
    const bool crashed = !AtomicFile::Write(file, "first", error);
    AtomicFile::SetCrashBeforeRenameForTesting(false);
    ASSERT_TRUE(crashed);
    const std::vector<std::string> names = ListNames(dir.Path());
    ASSERT_EQ(names.size(), 1u);
    const std::string used = names[0];
    // A name ending in tmp-123-1 gives last = 1, and the loop then occupies the numbers 2 to 6.
    const std::size_t dash = used.rfind('-');
    const int last = std::stoi(used.substr(dash + 1));
    for (int n = last + 1; n <= last + 5; ++n)
        WriteFile(dir / (used.substr(0, dash + 1) + std::to_string(n)), "leftover");

    ASSERT_TRUE(AtomicFile::Write(file, "second", error)) << error;
    EXPECT_EQ(ReadFile(file), "second");
    // The write must pass over an occupied name, neither overwriting nor deleting the file that
    // has it.
    EXPECT_EQ(ReadFile(dir / (used.substr(0, dash + 1) + std::to_string(last + 3))), "leftover");
}
