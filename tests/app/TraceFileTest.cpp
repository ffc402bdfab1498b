/*
 * Publishes level events on the message bus while a TraceWriter is open, then reads the file back
 * to see that each line parses as JSON. Names with quotes, backslashes and control characters test
 * the escaping. The last test makes the writing itself fail and expects Close to report it.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/TraceWriter.h"
#include "game/foundation/KelMessageBus.h"
#include "game/foundation/VexLevelEvents.h"
#include "game/level/VexLevelScene.h"
#include "tests/support/SceneContext.h"

namespace {

// Returns one parsed value per line that is valid JSON; a bad line fails the test and is left out,
// so the caller's count shows it too.
std::vector<nlohmann::json> TraceOfLoadAndUnload(const std::string& sceneName) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("dodgeball-trace-" + std::to_string(::getpid()) + ".jsonl");
    {
        app::TraceWriter trace;
        std::string error;
        EXPECT_TRUE(trace.Open(file.string(), error)) << error;
        VexLevelScene scene;
        scene.SetName(sceneName);
        VexLevelEvents::OnLoad load;
        load.SetLevelScene(&scene);
        KelMessageBus::Publish(load);
        VexLevelEvents::OnUnLoad unload;
        unload.SetLevelScene(&scene);
        KelMessageBus::Publish(unload);
        // Closing comes before the file is read, so that buffered lines are on disk by then.
        EXPECT_TRUE(trace.Close(error)) << error;
    }
    std::vector<nlohmann::json> lines;
    std::ifstream in(file);
    // A line break written raw from a scene name would cut its record in two here, and neither
    // half would parse.
    for (std::string line; std::getline(in, line);) {
        try {
            lines.push_back(nlohmann::json::parse(line));
        } catch (const nlohmann::json::exception& e) {
            ADD_FAILURE() << "not a JSON line: " << line;
        }
    }
    std::filesystem::remove(file);
    return lines;
}

}  // namespace

TEST(TraceFile, LevelLoadAndUnloadLinesAreJsonWithTheSceneNameAndTheDelayWhateverTheName) {
    // The last name is split into two literals because the e would otherwise be read as another
    // hex digit of \x01.
    const char* names[] = {"Level0", "Le\"vel\\1", "Level\n2",
                           "Lev\x01"
                           "el3"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        test::SceneContext ctx;
        const std::vector<nlohmann::json> lines = TraceOfLoadAndUnload(name);
        ASSERT_EQ(lines.size(), 2u);
        for (const nlohmann::json& line : lines) {
            EXPECT_EQ(line["LevelScene"]["Name"], name);
            EXPECT_TRUE(line.contains("ShowViewDelaySeconds")) << line.dump();
        }
    }
}

TEST(TraceFile, ATraceThatCannotBeWrittenSaysSoWhenClosed) {
    test::SceneContext ctx;
    app::TraceWriter trace;
    std::string error;
    // On Linux this device opens normally but refuses every write for lack of space, so the error
    // can only come after Open.
    ASSERT_TRUE(trace.Open("/dev/full", error)) << error;
    KelMessageBus::Publish(VexLevelEvents::OnStart());
    EXPECT_FALSE(trace.Close(error));
    EXPECT_NE(error.find("/dev/full"), std::string::npos) << error;
}
