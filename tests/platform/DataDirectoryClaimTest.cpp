// Two games on one data directory: the first one holds it, the second reads its file and writes nothing there.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "engine/core/Log.h"
#include "engine/platform/DataDirectoryLock.h"
#include "engine/platform/PreferenceStore.h"
#include "tests/platform/PlatformTestSupport.h"

using engine::LogCapture;
using engine::LogLevel;
using engine::PreferenceStore;
using platform_test::ListNames;
using platform_test::ReadFile;
using platform_test::TempDirectory;
using platform_test::WriteFile;

namespace {

/// Every entry of a folder with the bytes of its regular files, to show that nothing in it changed.
std::vector<std::pair<std::string, std::string>> Snapshot(const std::filesystem::path& folder) {
    std::vector<std::pair<std::string, std::string>> files;
    for (const std::string& name : ListNames(folder)) {
        const std::filesystem::path path = folder / name;
        // symlink_status looks at the link itself, so a link is not followed. Pipes are kept away
        // from ReadFile too, since opening one for reading would block while nobody writes.
        const bool regular = std::filesystem::symlink_status(path).type() == std::filesystem::file_type::regular;
        files.emplace_back(name, regular ? ReadFile(path) : std::string("(not a regular file)"));
    }
    return files;
}

}  // namespace

// Holder and second store live in the same process, so the claim must also work between two
// objects and not just between two processes.
TEST(DataDirectoryClaim, ASecondStoreOnAHeldFolderReadsTheFileSaysSoAndChangesNothingThere) {
    struct Case {
        const char* what;
        const char* file;    // prefs.json as the holder left it
        // An unreadable file yields 0 because no entry survives, while a single damaged entry does
        // not cost the good ones beside it.
        std::int32_t level;  // what the second store reads
        const char* warning;
    };
    const Case cases[] = {
        {"a good file", "{\"level\": {\"int\": 4}}\n", 4, "saves nothing there"},
        {"a file that is not JSON", "{ broken", 0, "leaving it to the game that holds the folder"},
        {"a damaged entry", "{\"level\": {\"int\": 4}, \"bad\": {\"int\": 1.5}}\n", 4, "left to the game that holds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDirectory dir;
        PreferenceStore holder(dir.Path());
        ASSERT_TRUE(holder.IsPersistent());
        // Written behind the holder's back once it has the folder, so the second store must take
        // its values from the disk.
        WriteFile(dir / "prefs.json", c.file);
        // The holder's write in flight: the temporary file it is about to rename over prefs.json.
        WriteFile(dir / "prefs.json.tmp-1-1", "{\"level\": {\"int\": 5}}\n");
        // Taken after both files are in place. A store that held the folder would delete the
        // temporary file, so its survival shows that the second one does no tidying.
        const auto before = Snapshot(dir.Path());

        // Capture starts after the holder is open, so only the second store's messages are
        // counted.
        LogCapture log;
        PreferenceStore second(dir.Path());
        EXPECT_TRUE(second.IsReadOnly());
        EXPECT_FALSE(second.IsPersistent());
        EXPECT_EQ(second.FilePath(), dir / "prefs.json");
        EXPECT_EQ(second.GetInt("level"), c.level);
        // The holder runs in this very process, hence the test's own process id in the message.
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "another running game (process " + std::to_string(::getpid()) +
                                                        ") is using the data directory " + dir.Path().string()));
        EXPECT_TRUE(log.Contains(LogLevel::Warning, c.warning));
        // Changes to a read-only store live in memory only. Save still returns true and clears the
        // unsaved state, so a game need not treat this as a failure, and the value 9 can be read
        // back although the disk keeps the old one.
        second.SetInt("level", 9);
        second.EndOfFrame();
        EXPECT_TRUE(second.Save());
        EXPECT_FALSE(second.HasUnsavedChanges());
        EXPECT_EQ(second.GetInt("level"), 9);
        EXPECT_EQ(Snapshot(dir.Path()), before);
        EXPECT_EQ(log.Count(LogLevel::Error), 0);

        // The holder goes on saving as if the second store were not there.
        holder.SetInt("level", 6);
        ASSERT_TRUE(holder.Save());
        // This third store is opened while the holder is still alive, so it is a reader too and
        // sees the saved 6.
        EXPECT_EQ(PreferenceStore(dir.Path()).GetInt("level"), 6);
    }
}

TEST(DataDirectoryClaim, TheFolderIsFreeAgainOnceItsHolderIsGoneHoweverItWent) {
    struct Case {
        const char* what;
        // Makes a holder of `dir`, checks that it holds it, and lets go of it the way the case says.
        std::function<void(const std::filesystem::path& dir)> holdAndLetGo;
    };
    // Must be called while the holder is alive. It opens a competing store, which has to be
    // refused the folder yet still read the saved 7, and which is gone again on return.
    auto checkHeld = [](const std::filesystem::path& dir) {
        PreferenceStore second(dir);
        EXPECT_TRUE(second.IsReadOnly());
        EXPECT_EQ(second.GetInt("level"), 7);
    };
    const Case cases[] = {
        {"destroyed",
         [&](const std::filesystem::path& dir) {
             PreferenceStore holder(dir);
             holder.SetInt("level", 7);
             ASSERT_TRUE(holder.Save());
             // Runs inside the holder's scope; the claim is dropped by the destructor when the
             // lambda ends.
             checkHeld(dir);
         }},
        {"moved into another store which is then reopened in memory",
         [&](const std::filesystem::path& dir) {
             PreferenceStore first(dir);
             first.SetInt("level", 7);
             ASSERT_TRUE(first.Save());
             // The claim moves along with the store. The emptied first object stays in scope and
             // must neither keep the folder nor release it.
             PreferenceStore holder = std::move(first);
             checkHeld(dir);
             // Assigning an in-memory store has to release the old claim right here, not when the
             // variable dies.
             holder = PreferenceStore();
         }},
        {"the shared store reopened on the same folder, then in memory",
         [&](const std::filesystem::path& dir) {
             PreferenceStore::Open(dir).SetInt("level", 7);
             // Opening the same folder again must not run into the shared store's own earlier
             // claim. Save is not called, so the 7 that checkHeld reads must have been written
             // while the store was being replaced.
             PreferenceStore::Open(dir);
             EXPECT_TRUE(PreferenceStore::Shared().IsPersistent());
             checkHeld(dir);
             // The shared store outlives the test, so it has to be switched away from the folder
             // explicitly.
             PreferenceStore::OpenInMemory();
         }},
        {"killed",
         [&](const std::filesystem::path& dir) {
             // The pipe tells the parent when the child holds the folder; without it checkHeld
             // could run before the child has opened its store.
             int ready[2];
             ASSERT_EQ(::pipe(ready), 0);
             const pid_t child = ::fork();
             ASSERT_GE(child, 0);
             if (child == 0) {
                 // This store is never destroyed: the child sleeps until it is killed, so its
                 // claim has to end with the process and not through a destructor.
                 PreferenceStore holder(dir);
                 holder.SetInt("level", 7);
                 const char held = holder.Save() && holder.IsPersistent() ? 'y' : 'n';
                 (void)!::write(ready[1], &held, 1);
                 // The child must not return from here, or it would go on running the rest of the
                 // tests as a second copy.
                 for (;;)
                     ::pause();
             }
             ::close(ready[1]);
             char held = 0;
             // Blocks until the child reports. The parent has closed its own write end, so a child
             // that dies early gives end of file, a read of 0, instead of a hang.
             ASSERT_EQ(::read(ready[0], &held, 1), 1);
             ::close(ready[0]);
             EXPECT_EQ(held, 'y');
             checkHeld(dir);
             ::kill(child, SIGKILL);
             int status = 0;
             // Waiting makes sure the process is really gone before the folder is claimed again,
             // and leaves no zombie.
             ASSERT_EQ(::waitpid(child, &status, 0), child);
             EXPECT_TRUE(WIFSIGNALED(status));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDirectory dir;
        // A failed ASSERT inside the lambda leaves only the lambda, so the checks below still run
        // for that case.
        c.holdAndLetGo(dir.Path());
        // Planted after the old holder has let go, so its removal must be the work of the next
        // store.
        WriteFile(dir / "prefs.json.tmp-1-1", "left by a crash");
        PreferenceStore next(dir.Path());
        EXPECT_TRUE(next.IsPersistent());
        EXPECT_EQ(next.GetInt("level"), 7);
        // Only the holder tidies up what a crashed write left.
        EXPECT_EQ(ListNames(dir.Path()), (std::vector<std::string>{"instance.lock", "prefs.json"}));
    }
}

TEST(DataDirectoryClaim, ALockFileThatIsNoRegularFileIsNamedLeftAloneAndNothingIsSaved) {
    struct Case {
        const char* what;
        // Receives the path of the lock file and puts something else there; helper files go into
        // the same folder and so show up in the snapshot.
        std::function<void(const std::filesystem::path& lock)> make;
        const char* problem;
    };
    const Case cases[] = {
        {"a link to a file",
         [](const std::filesystem::path& lock) {
             WriteFile(lock.parent_path() / "target", "kept");
             std::filesystem::create_symlink(lock.parent_path() / "target", lock);
         },
         "links are not followed"},
        {"a link to nowhere",
         [](const std::filesystem::path& lock) { std::filesystem::create_symlink(lock.parent_path() / "none", lock); },
         "links are not followed"},
        {"a pipe", [](const std::filesystem::path& lock) { ASSERT_EQ(::mkfifo(lock.c_str(), 0600), 0); },
         "not a regular file"},
        {"a folder", [](const std::filesystem::path& lock) { std::filesystem::create_directory(lock); },
         "cannot open the lock file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDirectory dir;
        WriteFile(dir / "prefs.json", "{\"level\": {\"int\": 3}}\n");
        c.make(dir / "instance.lock");
        // Taken after the obstacle is made, so the link's target and its content are part of the
        // comparison.
        const auto before = Snapshot(dir.Path());

        LogCapture log;
        PreferenceStore store(dir.Path());
        // Without a usable lock file the store cannot claim the folder, so it falls back to
        // reading: level is still 3, but nothing is written.
        EXPECT_TRUE(store.IsReadOnly());
        EXPECT_EQ(store.GetInt("level"), 3);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, (dir / "instance.lock").string()));
        EXPECT_TRUE(log.Contains(LogLevel::Warning, c.problem));
        store.SetInt("level", 4);
        store.Save();
        EXPECT_EQ(Snapshot(dir.Path()), before);
        // Opening the lock through the dangling link with permission to create would have made
        // this file.
        EXPECT_FALSE(std::filesystem::exists(dir / "none"));
    }
}

TEST(DataDirectoryClaim, OnAFileSystemWithoutLocksTheStoreSavesAsBeforeAndSaysItCannotTell) {
    // The switch is static and affects later stores as well, so a destructor turns it off even
    // when an ASSERT leaves the test early. It is declared before the store so that it is on when
    // the store opens.
    struct NotSupported {
        NotSupported() { engine::DataDirectoryLock::SetNotSupportedForTesting(true); }
        ~NotSupported() { engine::DataDirectoryLock::SetNotSupportedForTesting(false); }
    } notSupported;
    TempDirectory dir;
    LogCapture log;
    PreferenceStore store(dir.Path());
    // Missing lock support is treated differently from a bad lock file: the store stays writable
    // and only warns.
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_FALSE(store.IsReadOnly());
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "saving there anyway, without knowing whether another game uses " + dir.Path().string()));
    store.SetInt("level", 2);
    ASSERT_TRUE(store.Save());
    EXPECT_NE(ReadFile(dir / "prefs.json").find("\"level\": {\"int\": 2}"), std::string::npos);
}
