/*
 * Takes PreferenceStore from single values in memory to its file on disk, including damaged files,
 * a crash in the middle of a save and folders that cannot be used. Setting or deleting a value
 * changes the store in memory and marks it unsaved; Save or EndOfFrame then writes prefs.json
 * through a temporary file, and opening a store on the same folder reads it back. The file tests
 * use temporary folders of their own and judge the result by the folder's content and the captured
 * log. A LogCapture has to exist before the store whose opening messages it should see.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"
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

// Finds files whose names end in a part the test cannot predict, such as damaged copies and
// temporaries. The result is sorted because ListNames sorts; rfind with position 0 matches at the
// start of the name alone.
std::vector<std::string> NamesStartingWith(const std::filesystem::path& folder, const std::string& prefix) {
    std::vector<std::string> found;
    for (const std::string& name : ListNames(folder)) {
        if (name.rfind(prefix, 0) == 0)
            found.push_back(name);
    }
    return found;
}

/// Turns the crash hook off even when an assertion ends the test early.
struct CrashBeforeRename {
    // The hook is a static switch rather than part of one store, so left on it would reach the
    // saves of later tests too.
    CrashBeforeRename() { engine::AtomicFile::SetCrashBeforeRenameForTesting(true); }
    ~CrashBeforeRename() { engine::AtomicFile::SetCrashBeforeRenameForTesting(false); }
};

}  // namespace

TEST(PreferenceKinds, AReadOfAnotherKindOrAMissingKeyGivesTheDefault) {
    PreferenceStore store;
    store.SetInt("i", 7);
    store.SetFloat("f", 2.5f);
    store.SetString("s", "text");
    struct Case {
        const char* key;
        std::int32_t intValue;
        float floatValue;
        const char* stringValue;
        bool hasKey;
    };
    // Each key answers for its own kind and gives the caller's default for the other two, with no
    // conversion: "f" holds 2.5 but reads as -1 when asked for an int. The "I" row shows that keys
    // are case-sensitive.
    const Case cases[] = {
        {"i", 7, -1.5f, "default", true},         {"f", -1, 2.5f, "default", true},   {"s", -1, -1.5f, "text", true},
        {"missing", -1, -1.5f, "default", false}, {"I", -1, -1.5f, "default", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(store.GetInt(c.key, -1), c.intValue);
        EXPECT_EQ(store.GetFloat(c.key, -1.5f), c.floatValue);
        EXPECT_EQ(store.GetString(c.key, "default"), c.stringValue);
        EXPECT_EQ(store.HasKey(c.key), c.hasKey);
    }
    // With no default given, a read of the wrong kind falls back to 0, 0.0f or an empty string.
    EXPECT_EQ(store.GetInt("f"), 0);
    EXPECT_EQ(store.GetFloat("s"), 0.0f);
    EXPECT_EQ(store.GetString("i"), "");
}

TEST(PreferenceKinds, SettingAnotherKindReplacesTheValueAndDeletesRemoveKeys) {
    PreferenceStore store;
    store.SetInt("k", 1);
    store.SetString("k", "now text");
    // A key holds one value of one kind, so the text has pushed out the earlier int instead of
    // sitting beside it.
    EXPECT_EQ(store.GetInt("k", -1), -1);
    EXPECT_EQ(store.GetString("k"), "now text");
    store.SetFloat("k", 0.25f);
    EXPECT_EQ(store.GetString("k", "gone"), "gone");
    EXPECT_EQ(store.GetFloat("k"), 0.25f);

    store.SetInt("other", 2);
    store.DeleteKey("k");
    EXPECT_FALSE(store.HasKey("k"));
    EXPECT_TRUE(store.HasKey("other"));
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("other"));
}

TEST(PreferenceKinds, TextThatIsNotUtf8IsRefusedWithAnErrorAndTheOldValueStays) {
    PreferenceStore store;
    store.SetString("name", "You");
    LogCapture log;
    // 0xC3 opens a two-byte sequence, and the text ends before its second byte. The next two calls
    // put the bad bytes in the key instead, which is refused in the same way.
    store.SetString("name", std::string("caf\xC3", 4));
    store.SetString(std::string("\xFF", 1), "x");
    store.SetInt(std::string("\xED\xA0\x80", 3), 1);  // an encoded surrogate
    EXPECT_EQ(store.GetString("name"), "You");
    EXPECT_FALSE(store.HasKey(std::string("\xFF", 1)));
    // One error for each refused call.
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"name\" is not valid UTF-8"));
}

TEST(PreferenceFile, ValuesOfEveryKindSurviveASaveAndAReopen) {
    TempDirectory dir;
    // Values at the edges of the format: negative zero, the smallest subnormal and normal floats,
    // the largest float, infinity and NaN. 16777217 is 2^24 + 1 and is already rounded to 16777216
    // here, which is the value that has to come back.
    const float floats[] = {0.1f,
                            -0.0f,
                            1e-45f,
                            FLT_MIN,
                            FLT_MAX,
                            1.0f / 3.0f,
                            16777217.0f,
                            -123.5e-7f,
                            std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN()};
    // The length of 10 is given because the text would otherwise end at its embedded nul. Each
    // text is also used as part of a key below, so escaping is tested on both sides of the colon.
    const std::string texts[] = {"", "plain", "quote \" backslash \\ newline \n tab \t", "caf\u00e9 \u2603 \U0001F3D0",
                                 std::string("nul\0inside", 10)};
    {
        PreferenceStore store(dir.Path());
        store.SetInt("min", INT32_MIN);
        store.SetInt("max", INT32_MAX);
        // The empty string is an ordinary key.
        store.SetInt("", 5);
        for (std::size_t i = 0; i < std::size(floats); ++i)
            store.SetFloat("float" + std::to_string(i), floats[i]);
        for (std::size_t i = 0; i < std::size(texts); ++i)
            store.SetString("text " + texts[i], texts[i]);
        ASSERT_TRUE(store.Save());
    }
    LogCapture log;
    PreferenceStore store(dir.Path());
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_EQ(store.GetInt("min"), INT32_MIN);
    EXPECT_EQ(store.GetInt("max"), INT32_MAX);
    EXPECT_EQ(store.GetInt(""), 5);
    for (std::size_t i = 0; i < std::size(floats); ++i) {
        SCOPED_TRACE(i);
        // Bits are compared because NaN differs from itself and -0.0 equals 0.0.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(store.GetFloat("float" + std::to_string(i))),
                  std::bit_cast<std::uint32_t>(floats[i]));
    }
    for (const std::string& text : texts)
        EXPECT_EQ(store.GetString("text " + text, "missing"), text);
    // Loading values does not count as changing them.
    EXPECT_FALSE(store.HasUnsavedChanges());
}

TEST(PreferenceFile, TheFileIsOneSortedJsonObjectOfKindTaggedValues) {
    TempDirectory dir;
    PreferenceStore store(dir.Path());
    store.SetInt("b", 3);
    store.SetFloat("a", 1.0f);
    store.SetString("c", "x\"y");
    store.SetFloat("d", std::numeric_limits<float>::quiet_NaN());
    store.SetFloat("e", 0.1f);
    ASSERT_TRUE(store.Save());
    // The whole text is pinned, including indentation and the final newline. Keys come out sorted
    // although "b" was set before "a". The tag beside each value keeps the kinds apart on reading,
    // and it lets NaN stand as a string under "float" without being taken for text.
    EXPECT_EQ(ReadFile(dir / "prefs.json"),
              "{\n"
              "    \"a\": {\"float\": 1.0},\n"
              "    \"b\": {\"int\": 3},\n"
              "    \"c\": {\"string\": \"x\\\"y\"},\n"
              "    \"d\": {\"float\": \"NaN\"},\n"
              "    \"e\": {\"float\": 0.1}\n"
              "}\n");
    store.DeleteAll();
    ASSERT_TRUE(store.Save());
    // Deleting the last value leaves a file with an empty object; the file itself is not removed.
    EXPECT_EQ(ReadFile(dir / "prefs.json"), "{}\n");
    EXPECT_EQ(ListNames(dir.Path()), (std::vector<std::string>{"instance.lock", "prefs.json"}));
}

TEST(PreferenceFile, TheFileIsPrivateToTheUserAndSoIsANewDataFolder) {
    TempDirectory dir;
    const std::filesystem::path dataDir = dir / "nested" / "data";
    PreferenceStore store(dataDir);
    // Neither folder existed, so the store created both levels and each must be private, not just
    // the innermost.
    EXPECT_EQ(platform_test::Permissions(dir / "nested"), 0700u);
    EXPECT_EQ(platform_test::Permissions(dataDir), 0700u);
    store.SetInt("x", 1);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(platform_test::Permissions(dataDir / "prefs.json"), 0600u);
    EXPECT_EQ(platform_test::Permissions(dataDir / "instance.lock"), 0600u);

    // A file someone made readable to all is private again after the next save.
    std::filesystem::permissions(dataDir / "prefs.json", std::filesystem::perms(0644));
    // The value has to change, since a save with nothing unsaved writes no file and the open
    // permissions would remain.
    store.SetInt("x", 2);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(platform_test::Permissions(dataDir / "prefs.json"), 0600u);
}

TEST(PreferenceFile, AFileThatIsNotAJsonObjectIsMovedAsideReportedAndTheStoreStartsEmpty) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* problem;
    };
    // An empty file counts as damage, not as a fresh start. 1e400 is correct JSON grammar but too
    // large for a double, so it fails while parsing. The binary row gives its length because its
    // first byte is a nul.
    const Case cases[] = {
        {"garbage", "not json {", "not valid JSON"},
        {"empty", "", "not valid JSON"},
        {"cut short", "{\n    \"a\": {\"int\": 1},\n    \"b\": {\"int\"", "not valid JSON"},
        {"bad utf-8", "{\"a\": {\"string\": \"\xFF\"}}", "not valid JSON"},
        {"array", "[1, 2]", "expected a JSON object of key to value, found array"},
        {"string", "\"text\"", "found string"},
        {"binary", std::string("\x00\x01\x02\xFE", 4), "not valid JSON"},
        {"number past a double", R"({"Volume":{"float":1e400}})", "not valid JSON"},
        {"negative number past a double", R"({"Volume":{"float":-1e999}})", "not valid JSON"},
        {"nested 100000 deep", "{\"a\":" + std::string(100000, '[') + std::string(100000, ']') + "}",
         "nested deeper than 256 levels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDirectory dir;
        WriteFile(dir / "prefs.json", c.bytes);
        LogCapture log;
        PreferenceStore store(dir.Path());

        // Holds for the "cut short" row too, where the entry for "a" is complete: nothing is
        // salvaged from a file that does not parse as a whole.
        EXPECT_FALSE(store.HasKey("a"));
        EXPECT_FALSE(std::filesystem::exists(dir / "prefs.json"));
        const std::vector<std::string> aside = NamesStartingWith(dir.Path(), "prefs.json.damaged-");
        ASSERT_EQ(aside.size(), 1u);
        // The copy keeps the exact bytes, so the user's data can still be recovered by hand.
        EXPECT_EQ(ReadFile(dir / aside[0]), c.bytes);
        ASSERT_EQ(log.Count(LogLevel::Warning), 1);
        const std::string& message = log.Entries().back().message;
        EXPECT_NE(message.find((dir / "prefs.json").string() + " was damaged"), std::string::npos) << message;
        EXPECT_NE(message.find(c.problem), std::string::npos) << message;
        EXPECT_NE(message.find(aside[0]), std::string::npos) << message;

        // The fresh store saves normally and leaves the damaged copy alone.
        store.SetInt("a", 9);
        ASSERT_TRUE(store.Save());
        EXPECT_EQ(PreferenceStore(dir.Path()).GetInt("a"), 9);
        EXPECT_EQ(ReadFile(dir / aside[0]), c.bytes);
    }
}

TEST(PreferenceFile, DamagedEntriesAreSkippedTheRestKeptAndTheOriginalCopiedAside) {
    TempDirectory dir;
    // This text parses as an object, so damage is judged entry by entry, unlike in the test above.
    // Seven of the ten entries fail: 1.0 is a float token under "int", 3000000000 is above
    // 2147483647, and "two" has two tags where one is allowed.
    const std::string original = R"({
    "good": {"int": 1},
    "frac": {"int": 1.0},
    "big": {"int": 3000000000},
    "bare": 5,
    "two": {"int": 1, "float": 2},
    "kind": {"bool": true},
    "notText": {"string": 5},
    "notNumber": {"float": "fast"},
    "name": {"string": "You"},
    "whole": {"float": 2}
})";
    WriteFile(dir / "prefs.json", original);
    LogCapture log;
    PreferenceStore store(dir.Path());

    EXPECT_EQ(store.GetInt("good"), 1);
    EXPECT_EQ(store.GetString("name"), "You");
    // An integer token is accepted under "float"; the rewritten file below shows it as 2.0.
    EXPECT_EQ(store.GetFloat("whole"), 2.0f);
    for (const char* skipped : {"frac", "big", "bare", "two", "kind", "notText", "notNumber"})
        EXPECT_FALSE(store.HasKey(skipped)) << skipped;

    const std::vector<std::string> aside = NamesStartingWith(dir.Path(), "prefs.json.damaged-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadFile(dir / aside[0]), original);
    // Opening the store has already rewritten the file without the damaged entries; the test has
    // not called Save.
    EXPECT_EQ(
        ReadFile(dir / "prefs.json"),
        "{\n    \"good\": {\"int\": 1},\n    \"name\": {\"string\": \"You\"},\n    \"whole\": {\"float\": 2.0}\n}\n");

    ASSERT_EQ(log.Count(LogLevel::Warning), 1);
    const std::string& message = log.Entries().back().message;
    // The warning counts the seven damaged entries but describes just the first five, hence "and 2
    // more".
    EXPECT_NE(message.find("7 damaged entries"), std::string::npos) << message;
    EXPECT_NE(message.find("\"frac\": 1.0 is not a valid integer"), std::string::npos) << message;
    EXPECT_NE(message.find("\"big\": 3000000000 is outside the 32-bit integer range"), std::string::npos) << message;
    EXPECT_NE(message.find("and 2 more"), std::string::npos) << message;
    EXPECT_NE(message.find(aside[0]), std::string::npos) << message;

    // The rewritten file is clean: opening it again (once the first store let go of the folder) reports nothing.
    store = PreferenceStore();
    LogCapture again;
    PreferenceStore reopened(dir.Path());
    EXPECT_TRUE(again.Entries().empty());
    EXPECT_EQ(reopened.GetInt("good"), 1);
}

TEST(PreferenceFile, ACrashBetweenTheTemporaryFileAndTheRenameLeavesThePreviousFileIntact) {
    TempDirectory dir;
    {
        PreferenceStore store(dir.Path());
        store.SetInt("level", 1);
        ASSERT_TRUE(store.Save());
    }
    const std::string before = ReadFile(dir / "prefs.json");
    {
        PreferenceStore store(dir.Path());
        store.SetInt("level", 2);
        LogCapture log;
        // Declared after the store, so the hook is off again before the store is destroyed. The
        // file must still match its earlier content after that, so destroying a store does not
        // repeat the failed save.
        CrashBeforeRename crash;
        EXPECT_FALSE(store.Save());
        EXPECT_TRUE(log.Contains(LogLevel::Error, "simulated crash"));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "the previous file is unchanged"));
    }
    // The process "died": the new version lies complete in its temporary file, the real one is untouched.
    EXPECT_EQ(ReadFile(dir / "prefs.json"), before);
    const std::vector<std::string> temporaries = NamesStartingWith(dir.Path(), "prefs.json.tmp-");
    ASSERT_EQ(temporaries.size(), 1u);
    // The temporary holds the finished new text, so the simulated crash falls after writing and
    // before the rename.
    EXPECT_NE(ReadFile(dir / temporaries[0]).find("\"level\": {\"int\": 2}"), std::string::npos);

    // The next start reads the previous version and clears the leftover away.
    PreferenceStore restarted(dir.Path());
    EXPECT_EQ(restarted.GetInt("level"), 1);
    EXPECT_EQ(ListNames(dir.Path()), (std::vector<std::string>{"instance.lock", "prefs.json"}));
}

TEST(PreferenceFile, EndOfFrameWritesOnlyWhenAValueChangedAndOncePerChange) {
    TempDirectory dir;
    const std::filesystem::path file = dir / "prefs.json";
    PreferenceStore store(dir.Path());
    store.SetInt("level", 3);
    store.SetFloat("volume", std::numeric_limits<float>::quiet_NaN());
    store.SetString("name", "You");
    store.EndOfFrame();
    ASSERT_TRUE(std::filesystem::exists(file));

    // The file is removed behind the store's back: it reappears only when the store writes again.
    auto writesAfter = [&](const auto& change) {
        // Removing a file that is not there is no error, so a step can follow one that wrote
        // nothing. The steps share one store, and each starts from the values the previous one
        // left, so their order matters.
        std::filesystem::remove(file);
        change();
        store.EndOfFrame();
        return std::filesystem::exists(file);
    };
    EXPECT_FALSE(writesAfter([] {}));
    EXPECT_FALSE(writesAfter([&] { store.SetInt("level", 3); }));
    // NaN never equals itself, so a plain comparison of old and new value would see a change here
    // and write the file each frame.
    EXPECT_FALSE(writesAfter([&] { store.SetFloat("volume", std::numeric_limits<float>::quiet_NaN()); }));
    EXPECT_FALSE(writesAfter([&] { store.SetString("name", "You"); }));
    EXPECT_FALSE(writesAfter([&] { store.DeleteKey("never set"); }));
    // Even an explicit Save writes nothing when no change is pending.
    EXPECT_FALSE(writesAfter([&] { store.Save(); }));
    EXPECT_TRUE(writesAfter([&] {
        store.SetInt("level", 4);
        store.SetInt("level", 5);
        store.SetString("name", "Me");
    }));
    // Of the two levels set within one frame, the last one reaches the file.
    EXPECT_EQ(PreferenceStore(dir.Path()).GetInt("level"), 5);
    EXPECT_FALSE(writesAfter([] {}));
    EXPECT_TRUE(writesAfter([&] { store.SetFloat("volume", 0.5f); }));
    EXPECT_TRUE(writesAfter([&] { store.DeleteKey("volume"); }));
    EXPECT_TRUE(writesAfter([&] { store.DeleteAll(); }));
    // The store is already empty, so clearing it again is no change.
    EXPECT_FALSE(writesAfter([&] { store.DeleteAll(); }));
}

TEST(PreferenceFile, AnUnwritableFolderIsReportedOncePerChangeAndNothingCrashes) {
    TempDirectory dir;
    // A regular file stands where a parent folder is needed, so creating the data folder fails
    // whatever rights the user has.
    WriteFile(dir / "file", "not a folder");
    LogCapture log;
    PreferenceStore store(dir / "file" / "data");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "is not a folder"));
    log.Clear();

    store.SetInt("level", 1);
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "could not save " + (dir / "file" / "data" / "prefs.json").string()));
    // The failed save is not tried again on each frame, which would fill the log with the same
    // error. The next change of a value brings one new attempt and one new error.
    store.EndOfFrame();
    store.EndOfFrame();
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    store.SetInt("level", 2);
    store.EndOfFrame();
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    // The values stay usable in memory and remain marked as unsaved.
    EXPECT_EQ(store.GetInt("level"), 2);
    EXPECT_TRUE(store.HasUnsavedChanges());
}

TEST(PreferenceFile, AFileThatCannotBeReadIsNeverOverwritten) {
    TempDirectory dir;
    // A folder in place of the file cannot be read as one, and the file inside it shows whether
    // anything was disturbed. Unlike damaged text, this is not moved aside: the store has not seen
    // the content, so it refuses to save over it and keeps its values in memory.
    std::filesystem::create_directory(dir / "prefs.json");
    WriteFile(dir / "prefs.json" / "keep", "x");
    LogCapture log;
    PreferenceStore store(dir.Path());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "not a regular file"));

    store.SetInt("level", 1);
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "not saving over"));
    EXPECT_EQ(ReadFile(dir / "prefs.json" / "keep"), "x");
    EXPECT_EQ(store.GetInt("level"), 1);
}

TEST(PreferenceShared, OpenKeepsTheSharedReferenceAndSavesWhatThePreviousStoreHadPending) {
    TempDirectory first;
    TempDirectory second;
    PreferenceStore& shared = PreferenceStore::Shared();
    // Open points the one shared object at another folder instead of making a new one, so
    // references that callers already hold stay valid.
    EXPECT_EQ(&PreferenceStore::Open(first.Path()), &shared);
    EXPECT_TRUE(shared.IsPersistent());
    shared.SetString("name", "first");

    // "name" was set but not saved, so Open has to write it to the first folder before it
    // switches. The values do not come along to the second one.
    EXPECT_EQ(&PreferenceStore::Open(second.Path()), &shared);
    EXPECT_EQ(shared.FilePath(), second / "prefs.json");
    EXPECT_FALSE(shared.HasKey("name"));
    EXPECT_EQ(PreferenceStore(first.Path()).GetString("name"), "first");

    shared.SetInt("level", 2);
    // Switching to memory writes pending changes first as well. It also leaves the shared store
    // detached from both folders before they are deleted at the end of the test.
    EXPECT_EQ(&PreferenceStore::OpenInMemory(), &shared);
    EXPECT_FALSE(shared.IsPersistent());
    EXPECT_FALSE(shared.HasKey("level"));
    EXPECT_EQ(PreferenceStore(second.Path()).GetInt("level"), 2);
}

TEST(PreferenceShared, AnInMemoryStoreNeverTouchesTheDisk) {
    TempDirectory dir;
    const std::filesystem::path previous = std::filesystem::current_path();
    // Makes the empty folder the working directory, so that a file written under a relative path
    // would show up in the listing at the end.
    std::filesystem::current_path(dir.Path());
    PreferenceStore store;
    store.SetInt("level", 1);
    EXPECT_TRUE(store.Save());
    store.SetInt("level", 2);
    store.EndOfFrame();
    // With no file behind the store, Save succeeds and EndOfFrame clears the unsaved mark,
    // although nothing is written.
    EXPECT_FALSE(store.HasUnsavedChanges());
    // The working directory belongs to the whole process, so it is put back before the folder is
    // removed and other tests run.
    std::filesystem::current_path(previous);
    EXPECT_TRUE(ListNames(dir.Path()).empty());
}
