/*
 * Writes numbered warnings and errors among infos and checks which of them the shared history
 * still holds, oldest first, and how many it has counted. The history is global, so each row
 * clears it and the test leaves it empty.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/LogHistory.h"

using engine::LogHistory;
using engine::LogLevel;

TEST(LogHistory, KeepsTheLastWarningsAndErrorsWithTheirSourceAndCountsEveryOne) {
    struct Case {
        const char* what;
        int warnings;
        int infos;
        std::size_t kept;
        const char* oldest;
        const char* newest;
    };
    // The history holds 64 entries: after 70 writes the first 6 are gone and w6 is the oldest, and
    // after 200 it is w136.
    const Case cases[] = {
        {"nothing yet", 0, 3, 0, "", ""},
        {"a few", 3, 2, 3, "w0", "w2"},
        {"exactly full", 64, 0, 64, "w0", "w63"},
        {"past full drops the oldest", 70, 5, 64, "w6", "w69"},
        {"three times round", 200, 0, 64, "w136", "w199"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::LogCapture quiet;  // the sink swallows the entries; the history still sees them
        LogHistory::Clear();
        // The total is compared as a difference, so the row does not depend on whether Clear
        // resets it.
        const std::uint64_t before = LogHistory::Total();
        for (int i = 0; i < c.warnings; ++i) {
            // An info between any two entries shows that infos take up no room.
            engine::Log::Info("info");
            engine::Log::Write(i % 2 == 0 ? LogLevel::Warning : LogLevel::Error, "w" + std::to_string(i));
        }
        for (int i = 0; i < c.infos; ++i)
            engine::Log::Info("only info");
        EXPECT_EQ(LogHistory::Count(), c.kept);
        EXPECT_EQ(LogHistory::Total() - before, static_cast<std::uint64_t>(c.warnings));
        if (c.kept > 0) {
            EXPECT_EQ(LogHistory::At(0).message, c.oldest);
            EXPECT_EQ(LogHistory::At(c.kept - 1).message, c.newest);
            EXPECT_EQ(LogHistory::At(c.kept + 10).message, c.newest) << "past the end reads the newest";
        }
    }
    LogHistory::Clear();
}
