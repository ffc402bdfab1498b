// The whole game from launch, in process: the first scene, the level scenes of the build list, the bot playing
// through them with taps on the start and end screens, and what a run leaves in its data folder.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "app/GameRun.h"
#include "engine/app/Application.h"
#include "engine/assets/AssetPaths.h"
#include "engine/core/Log.h"
#include "engine/platform/PreferenceStore.h"
#include "tests/support/TempFolder.h"

namespace {

using Json = nlohmann::json;

/// One level event of a run's trace.
struct LevelEvent {
    std::string event;  // the part after "VexLevelEvents."
    std::string scene;  // OnLoad and OnUnLoad only
    int levelIndex = -1;
};

/// The level record as the level loading rules advance it.
struct Record {
    int current = 0;
    int fake = 0;
};

std::vector<Json> ReadJsonLines(const std::filesystem::path& file) {
    std::vector<Json> lines;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty())
            lines.push_back(Json::parse(line));
    }
    return lines;
}

std::vector<LevelEvent> LevelEvents(const std::filesystem::path& trace) {
    const std::string prefix = "VexLevelEvents.";
    std::vector<LevelEvent> events;
    for (const Json& line : ReadJsonLines(trace)) {
        const std::string name = line.at("event").get<std::string>();
        if (!name.starts_with(prefix))
            continue;
        LevelEvent e{name.substr(prefix.size())};
        if (line.contains("LevelScene") && line["LevelScene"].is_object()) {
            e.scene = line["LevelScene"].at("Name").get<std::string>();
            e.levelIndex = line["LevelScene"].at("LevelIndex").get<int>();
        }
        events.push_back(e);
    }
    return events;
}

/// The calls of one SDK log with the given name, from the `from`-th line on.
std::vector<Json> Calls(const std::filesystem::path& file, const std::string& call, std::size_t from = 0) {
    std::vector<Json> lines = ReadJsonLines(file);
    std::vector<Json> out;
    for (std::size_t i = from; i < lines.size(); ++i) {
        if (lines[i].at("call") == call)
            out.push_back(lines[i]);
    }
    return out;
}

Record StoredRecord(const std::filesystem::path& dataDir) {
    std::ifstream in(dataDir / "prefs.json");
    Json prefs = Json::parse(in);
    Json record = Json::parse(prefs.at("LevelInfo").at("string").get<std::string>());
    return Record{record.value("CurrentLevelIndex", -1), record.value("FakeLevelIndex", -1)};
}

/// The number of level scenes in the shipped build list (scene names ending in "Level" and digits).
int LevelSceneCount() {
    std::ifstream in(engine::AssetPaths::Root() / "scenes" / "build.json");
    Json build = Json::parse(in);
    const std::regex levelName("Level\\d+$");
    int count = 0;
    for (const Json& scene : build.at("scenes"))
        count += std::regex_search(scene.get<std::string>(), levelName) ? 1 : 0;
    return count;
}

std::filesystem::path FreshFolder(const std::string& name) {
    return test::FreshTempFolder("game-" + name);
}

app::Options AutoplayRun(const std::filesystem::path& dataDir, const std::string& traceName, int matches,
                         unsigned long long seed) {
    app::Options options;
    options.headless = true;
    options.autoplay = true;
    options.seed = seed;
    options.matches = matches;
    options.matchesGiven = true;
    options.dataDir = dataDir.string();
    options.traceFile = (dataDir / traceName).string();
    return options;
}

int RunOnce(const app::Options& options) {
    engine::Application::ResetQuit();
    return app::RunGame(options);
}

/// What one match of a run did, checked against the level loading rules while walking the trace.
struct Match {
    int levelIndex = -1;
    bool won = false;
    int fakeAtOutcome = -1;
};

/// Walks the level events of a run that started with `record` and played `matches` matches: each match is one
/// level scene loaded, started, ended with one outcome and OnEnd right after it, then (but for the last) the
/// end screen's choice and the unload of that scene. Returns the matches and leaves `record` as stored.
std::vector<Match> CheckRun(const std::vector<LevelEvent>& events, Record& record, int matches, int levelScenes) {
    std::vector<Match> played;
    std::size_t i = 0;
    auto next = [&](const char* what) -> const LevelEvent* {
        if (i >= events.size()) {
            ADD_FAILURE() << "the trace ends before " << what << " of match " << played.size() + 1;
            return nullptr;
        }
        return &events[i++];
    };
    for (int m = 0; m < matches; ++m) {
        const std::string scene = "Level" + std::to_string(record.current);
        const LevelEvent* load = next("the level load");
        if (load == nullptr)
            break;
        EXPECT_EQ(load->event, "OnLoad") << "match " << m + 1;
        EXPECT_EQ(load->scene, scene) << "match " << m + 1;
        EXPECT_EQ(load->levelIndex, record.current) << "match " << m + 1;
        const LevelEvent* start = next("the start");
        if (start == nullptr)
            break;
        EXPECT_EQ(start->event, "OnStart") << "match " << m + 1;
        const LevelEvent* outcome = next("the outcome");
        if (outcome == nullptr)
            break;
        EXPECT_TRUE(outcome->event == "OnSuccess" || outcome->event == "OnFail") << outcome->event;
        Match match{record.current, outcome->event == "OnSuccess", record.fake};
        played.push_back(match);
        const LevelEvent* end = next("OnEnd");
        if (end == nullptr)
            break;
        EXPECT_EQ(end->event, "OnEnd") << "match " << m + 1;
        if (m + 1 == matches)
            break;  // the run stops while the last end screen shows
        const LevelEvent* choice = next("the end screen's choice");
        if (choice == nullptr)
            break;
        EXPECT_EQ(choice->event, match.won ? "OnLoadNext" : "OnRestart") << "match " << m + 1;
        if (match.won) {
            record.current = record.current + 1 == levelScenes ? 0 : record.current + 1;
            ++record.fake;
        }
        const LevelEvent* unload = next("the unload");
        if (unload == nullptr)
            break;
        EXPECT_EQ(unload->event, "OnUnLoad") << "match " << m + 1;
        EXPECT_EQ(unload->scene, scene) << "match " << m + 1;
    }
    EXPECT_EQ(i, events.size()) << "level events after the last match's end";
    return played;
}

void CheckReports(const std::filesystem::path& dataDir, const std::vector<Match>& played, std::size_t analyticsFrom,
                  std::size_t publisherFrom) {
    std::vector<Json> progressions = Calls(dataDir / "analytics.jsonl", "progressionEvent", analyticsFrom);
    ASSERT_EQ(progressions.size(), played.size());
    std::vector<Json> started = Calls(dataDir / "publisher.jsonl", "gameStarted", publisherFrom);
    std::vector<Json> finished = Calls(dataDir / "publisher.jsonl", "gameFinished", publisherFrom);
    ASSERT_EQ(started.size(), played.size());
    ASSERT_EQ(finished.size(), played.size());
    for (std::size_t m = 0; m < played.size(); ++m) {
        const std::string shown = std::to_string(played[m].levelIndex + 1);
        EXPECT_EQ(progressions[m].at("progression01"), "Level-" + std::to_string(played[m].fakeAtOutcome));
        EXPECT_EQ(progressions[m].at("progressionStatus"), played[m].won ? 2 : 3);  // complete, fail
        EXPECT_EQ(started[m].at("levelNumber"), shown);
        EXPECT_EQ(finished[m].at("levelNumber"), shown);
        EXPECT_EQ(finished[m].at("levelComplete"), played[m].won);
    }
}

std::size_t LineCount(const std::filesystem::path& file) {
    return ReadJsonLines(file).size();
}

}  // namespace

TEST(GameFromLaunch, AFreshGamePlaysItsLevelsInOrderAndStoresAndReportsEveryOutcome) {
    const int levelScenes = LevelSceneCount();
    ASSERT_GE(levelScenes, 2);
    const std::filesystem::path data = FreshFolder("fresh");
    ASSERT_EQ(RunOnce(AutoplayRun(data, "trace.jsonl", 3, 1)), 0);

    Record record;
    const std::vector<Match> played = CheckRun(LevelEvents(data / "trace.jsonl"), record, 3, levelScenes);
    ASSERT_EQ(played.size(), 3u);
    EXPECT_GT(record.fake, 0) << "no level was won before the last match, so the record never advanced";

    const Record stored = StoredRecord(data);
    EXPECT_EQ(stored.current, record.current);
    EXPECT_EQ(stored.fake, record.fake);
    CheckReports(data, played, 0, 0);
}

TEST(GameFromLaunch, ASecondRunWithTheSameDataStartsAtTheLevelTheFirstRunStored) {
    const int levelScenes = LevelSceneCount();
    const std::filesystem::path data = FreshFolder("again");
    ASSERT_EQ(RunOnce(AutoplayRun(data, "first.jsonl", 3, 1)), 0);
    Record record = StoredRecord(data);
    ASSERT_GT(record.current, 0) << "the first run ended on the first level, which a fresh game starts at anyway";
    const std::size_t analyticsFrom = LineCount(data / "analytics.jsonl");
    const std::size_t publisherFrom = LineCount(data / "publisher.jsonl");

    ASSERT_EQ(RunOnce(AutoplayRun(data, "second.jsonl", 2, 2)), 0);
    const std::vector<Match> played = CheckRun(LevelEvents(data / "second.jsonl"), record, 2, levelScenes);
    ASSERT_EQ(played.size(), 2u);
    const Record stored = StoredRecord(data);
    EXPECT_EQ(stored.current, record.current);
    EXPECT_EQ(stored.fake, record.fake);
    CheckReports(data, played, analyticsFrom, publisherFrom);
}

// With seed 15 the two matches end 18 s and 33.5 s into the run (frames 1080 and 2013): a cap of 1500 frames
// (25 s) is too short for both together but long enough for each, by 400 frames or more, so both are played.
TEST(GameFromLaunch, WithMatchesTheRunsCapCountsForEachMatchFromTheOutcomeBeforeIt) {
    struct Case {
        const char* what;
        long long frames;
        double seconds;
    };
    const Case cases[] = {{"--frames", 1500, 0}, {"--seconds", 0, 1500.0 / 60.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::filesystem::path data = FreshFolder(std::string("capped") + c.what);
        app::Options options = AutoplayRun(data, "capped.jsonl", 2, 15);
        options.frames = c.frames;
        options.seconds = c.seconds;
        ASSERT_EQ(RunOnce(options), 0);
        EXPECT_EQ(Calls(data / "publisher.jsonl", "gameFinished", 0).size(), 2u);
    }
}

// The first game is stood in for by a store holding the folder, as a running game's store does.
TEST(GameFromLaunch, ASecondGameOnAHeldDataFolderPlaysFromTheStoredLevelSaysSoAndWritesNothingThere) {
    const int levelScenes = LevelSceneCount();
    const std::filesystem::path data = FreshFolder("held");
    const std::filesystem::path traces = FreshFolder("held-traces");
    ASSERT_EQ(RunOnce(AutoplayRun(data, "first.jsonl", 3, 1)), 0);
    std::filesystem::remove(data / "first.jsonl");
    Record record = StoredRecord(data);
    ASSERT_GT(record.current, 0) << "the first run ended on the first level, which a fresh game starts at anyway";
    auto snapshot = [&] {
        std::vector<std::pair<std::string, std::string>> files;
        for (const auto& entry : std::filesystem::directory_iterator(data)) {
            std::ifstream in(entry.path(), std::ios::binary);
            files.emplace_back(entry.path().filename().string(), std::string(std::istreambuf_iterator<char>(in), {}));
        }
        std::sort(files.begin(), files.end());
        return files;
    };

    {
        engine::PreferenceStore::OpenInMemory();  // the finished run lets go of the folder, as its exit would
        engine::PreferenceStore firstGame(data);
        ASSERT_TRUE(firstGame.IsPersistent());
        const auto before = snapshot();
        app::Options second = AutoplayRun(data, "", 2, 2);
        second.traceFile = (traces / "second.jsonl").string();
        engine::LogCapture log;
        ASSERT_EQ(RunOnce(second), 0);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "is using the data directory " + data.string()));
        EXPECT_EQ(snapshot(), before) << "the second game wrote into the folder the first one holds";
        Record played = record;
        EXPECT_EQ(CheckRun(LevelEvents(traces / "second.jsonl"), played, 2, levelScenes).size(), 2u);
    }

    // Once the first game is gone the next one saves again, from the record the second game did not touch.
    app::Options third = AutoplayRun(data, "", 2, 2);
    third.traceFile = (traces / "third.jsonl").string();
    ASSERT_EQ(RunOnce(third), 0);
    EXPECT_EQ(CheckRun(LevelEvents(traces / "third.jsonl"), record, 2, levelScenes).size(), 2u);
    const Record stored = StoredRecord(data);
    EXPECT_EQ(stored.current, record.current);
    EXPECT_EQ(stored.fake, record.fake);
}
