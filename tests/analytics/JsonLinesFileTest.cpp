/*
 * Checks how analytics and publisher calls end up as JSON lines in files of the data directory,
 * and how the writer behaves when its file cannot be used. ScopedDataDirectory opens the shared
 * preference store on a fresh temporary folder, which is where the files then appear, so it has to
 * exist before a line is written. The tests that expect failures use a JsonLinesFile of their own
 * and count the errors logged.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/PreferenceStore.h"
#include "game/analytics/AnalyticsServiceSdk.h"
#include "game/analytics/JsonLinesFile.h"
#include "game/analytics/PublisherSdk.h"

namespace {

/// The shared preference store kept in a fresh temporary data directory for one test.
struct ScopedDataDirectory {
    std::filesystem::path dir;

    ScopedDataDirectory() {
        std::string pattern = (std::filesystem::temp_directory_path() / "dodgeball-analytics-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot create a temporary folder");
        dir = pattern;
        engine::PreferenceStore::Open(dir);
    }
    ~ScopedDataDirectory() {
        // The store lets go of the folder before it is deleted, so that later tests do not write
        // to a path that is gone.
        engine::PreferenceStore::OpenInMemory();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // A file that does not exist reads as empty text, so a failed comparison can also mean that
    // nothing was written.
    std::string Read(std::string_view name) const {
        std::ifstream in(dir / name);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST(JsonLinesFileTest, EachCallIsOneLineAppendedToItsFileInTheDataDirectoryReadableOnlyByThePlayer) {
    ScopedDataDirectory data;
    AnalyticsServiceSdk::Initialize();
    AnalyticsServiceSdk::NewProgressionEvent(AnalyticsSdkProgressionStatus::Complete, "Level-0");
    PublisherSdk::GameStarted("1");
    PublisherSdk::GameFinished(false, 2.5f, "1", PublisherSdk::EventProperties{{"mode", "arena"}});

    EXPECT_EQ(data.Read(AnalyticsServiceSdk::kFileName),
              "{\"call\":\"initialize\"}\n"
              "{\"call\":\"progressionEvent\",\"progressionStatus\":2,\"progression01\":\"Level-0\"}\n");
    EXPECT_EQ(data.Read(PublisherSdk::kFileName),
              "{\"call\":\"gameStarted\",\"levelNumber\":\"1\"}\n"
              "{\"call\":\"gameFinished\",\"levelComplete\":false,\"score\":2.5,\"levelNumber\":\"1\","
              "\"eventProperties\":{\"mode\":\"arena\"}}\n");
    struct stat info {};
    ASSERT_EQ(::stat((data.dir / AnalyticsServiceSdk::kFileName).c_str(), &info), 0);
    // The mask keeps the permission bits; 0600 is read and write for the owner and nothing for
    // group or others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(JsonLinesFileTest, AFileThatCannotBeWrittenIsReportedOnceAndTheGameGoesOn) {
    ScopedDataDirectory data;
    // A folder in the file's place makes opening it for writing fail, even for a user whom
    // permissions do not stop.
    std::filesystem::create_directory(data.dir / "blocked.jsonl");
    JsonLinesFile file("blocked.jsonl");
    engine::LogCapture log;
    file.WriteLine("{\"a\":1}");
    file.WriteLine("{\"a\":2}");
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "blocked.jsonl"));

    // Once the file can be written again, lines arrive and a later failure is reported again.
    std::filesystem::remove(data.dir / "blocked.jsonl");
    file.WriteLine("{\"a\":3}");
    EXPECT_EQ(data.Read("blocked.jsonl"), "{\"a\":3}\n");
    // Still one in all: the successful write adds no report.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
}

TEST(JsonLinesFileTest, ALinkOrAPipeInTheFilesPlaceIsRefusedAndReportedNeverFollowedOrWaitedOn) {
    struct Case {
        const char* what;
        void (*make)(const std::filesystem::path& place, const std::filesystem::path& other);
        // A pipe without a reader makes a plain open for writing block, while one with a reader
        // could take the line, so both are tried.
        bool readerOpen;
    };
    const Case cases[] = {
        {"a link to a file",
         [](const auto& place, const auto& other) { std::filesystem::create_symlink(other, place); }, false},
        {"a link to nowhere",
         [](const auto& place, const auto& other) { std::filesystem::create_symlink(other.string() + "-none", place); },
         false},
        {"a pipe without a reader", [](const auto& place, const auto&) { ASSERT_EQ(::mkfifo(place.c_str(), 0600), 0); },
         false},
        {"a pipe with a reader", [](const auto& place, const auto&) { ASSERT_EQ(::mkfifo(place.c_str(), 0600), 0); },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedDataDirectory data;
        const std::filesystem::path place = data.dir / "events.jsonl";
        const std::filesystem::path other = data.dir / "elsewhere.txt";
        std::ofstream(other) << "kept\n";
        c.make(place, other);
        // O_NONBLOCK lets the reading end open at once although no writer exists yet.
        const int reader = c.readerOpen ? ::open(place.c_str(), O_RDONLY | O_NONBLOCK) : -1;

        JsonLinesFile file("events.jsonl");
        engine::LogCapture log;
        file.WriteLine("{\"a\":1}");
        file.WriteLine("{\"a\":2}");
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "events.jsonl"));
        EXPECT_EQ(data.Read("elsewhere.txt"), "kept\n");
        // Writing through the dangling link would have created its target, so the target must
        // still be absent.
        EXPECT_FALSE(std::filesystem::exists(other.string() + "-none"));
        if (reader >= 0) {
            char byte = 0;
            // Zero means that no writer has the pipe open and -1 is an error; a positive count
            // would mean that a line got through.
            EXPECT_LE(::read(reader, &byte, 1), 0);
            ::close(reader);
        }
    }
}

TEST(JsonLinesFileTest, WithoutADataDirectoryLinesGoNowhereQuietly) {
    // In memory the store has no folder, so the file has no path to write to; that is a normal
    // state and not an error.
    engine::PreferenceStore::OpenInMemory();
    JsonLinesFile file("analytics.jsonl");
    engine::LogCapture log;
    file.WriteLine("{}");
    EXPECT_TRUE(file.CurrentPath().empty());
    EXPECT_EQ(log.Entries().size(), 0u);
}

TEST(JsonLinesFileTest, TextThatIsNotUtf8IsWrittenWithTheBrokenBytesReplaced) {
    ScopedDataDirectory data;
    // The byte 0xFF cannot occur in UTF-8; it is replaced by U+FFFD, whose three bytes are EF BF
    // BD.
    AnalyticsServiceSdk::NewDesignEvent("bad\xff");
    EXPECT_EQ(data.Read(AnalyticsServiceSdk::kFileName),
              "{\"call\":\"designEvent\",\"eventId\":\"bad\xef\xbf\xbd\"}\n");
}

}  // namespace
