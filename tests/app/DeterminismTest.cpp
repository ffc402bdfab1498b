#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/CommandLine.h"
#include "app/GameRun.h"
#include "engine/app/Application.h"
#include "engine/platform/Audio.h"
#include "tests/support/TempFolder.h"

namespace {

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/// A fresh folder for one run's data and outputs.
std::filesystem::path FreshFolder(const std::string& name) {
    return test::FreshTempFolder("determinism-" + name);
}

int RunOnce(app::Options options) {
    engine::Application::ResetQuit();
    return app::RunGame(options);
}

}  // namespace

TEST(Determinism, TheSameSeedAndInputGiveTheSameTraceAndAReplayOfTheRecordedInputToo) {
    app::Options options;
    options.headless = true;
    options.autoplay = true;
    options.seed = 7;
    options.frames = 1500;  // 25 s of play: hits, scores and usually an outcome
    // A court laid out in mirror image: opponents find balls at exactly equal distances, so the order in which
    // equal candidates come decides the match, and anything in that order that the process kept from earlier
    // runs shows.
    options.level = 4;

    std::filesystem::path first = FreshFolder("first");
    options.dataDir = first.string();
    options.traceFile = (first / "trace.jsonl").string();
    options.recordFile = (first / "input.jsonl").string();
    ASSERT_EQ(RunOnce(options), 0);

    // Another match, stopped halfway: the runs after it start in a process whose objects died in another order.
    std::filesystem::path other = FreshFolder("other");
    app::Options otherOptions;
    otherOptions.headless = true;
    otherOptions.autoplay = true;
    otherOptions.seed = 3;
    otherOptions.frames = 200;
    otherOptions.dataDir = other.string();
    ASSERT_EQ(RunOnce(otherOptions), 0);

    std::filesystem::path second = FreshFolder("second");
    options.dataDir = second.string();
    options.traceFile = (second / "trace.jsonl").string();
    options.recordFile = (second / "input.jsonl").string();
    ASSERT_EQ(RunOnce(options), 0);

    std::filesystem::path replay = FreshFolder("replay");
    app::Options replayOptions = options;
    replayOptions.autoplay = false;
    replayOptions.recordFile.clear();
    replayOptions.inputFile = (first / "input.jsonl").string();
    replayOptions.dataDir = replay.string();
    replayOptions.traceFile = (replay / "trace.jsonl").string();
    ASSERT_EQ(RunOnce(replayOptions), 0);

    // A drawn run after the headless ones (bodies drawn interpolated between physics steps, shadows, sound):
    // neither drawing nor what ran before in the process may change the match.
    std::filesystem::path drawn = FreshFolder("drawn");
    app::Options drawnOptions = options;
    drawnOptions.dataDir = drawn.string();
    drawnOptions.traceFile = (drawn / "trace.jsonl").string();
    drawnOptions.recordFile = (drawn / "input.jsonl").string();
    drawnOptions.screenshotFile = (drawn / "frame.png").string();
    drawnOptions.screenshotFrame = 1400;
    // With sound on: OpenAL Soft's silent output stands in for a sound card where there is none.
    ::setenv("ALSOFT_DRIVERS", "null", 1);
    ASSERT_EQ(RunOnce(drawnOptions), 0);
    EXPECT_GT(engine::Audio::PlayedCount(), 0) << "the drawn run played its sounds";

    const std::string trace = ReadAll(first / "trace.jsonl");
    const std::string input = ReadAll(first / "input.jsonl");
    EXPECT_NE(trace.find("EventManager.OnCharacterTakeDamage"), std::string::npos) << "the run had no hits";
    EXPECT_EQ(trace, ReadAll(second / "trace.jsonl"));
    EXPECT_EQ(input, ReadAll(second / "input.jsonl"));
    EXPECT_EQ(trace, ReadAll(replay / "trace.jsonl"));
    // The screenshot run plays on to its frame; up to where the others stopped it is the same match.
    EXPECT_EQ(ReadAll(drawn / "trace.jsonl").substr(0, trace.size()), trace);
    EXPECT_EQ(ReadAll(drawn / "input.jsonl").substr(0, input.size()), input);
    EXPECT_TRUE(std::filesystem::exists(drawn / "frame.png"));
}

TEST(Determinism, ABotsRunReplaysExactlyThoughTheBotProbesWallsWhileBodiesMoved) {
    // Seed 16 reaches a moment on the last level where the bot probes the walls in a frame in which game code
    // has moved bodies the physics world has not taken in yet; a probe that pushed them in then made the
    // recorded run and its replay part ways at frame 10400.
    app::Options options;
    options.headless = true;
    options.autoplay = true;
    options.seed = 16;
    options.matches = 6;
    options.frames = 10500;
    std::filesystem::path recorded = FreshFolder("bot-recorded");
    options.dataDir = recorded.string();
    options.traceFile = (recorded / "trace.jsonl").string();
    options.recordFile = (recorded / "input.jsonl").string();
    ASSERT_EQ(RunOnce(options), 0);

    std::filesystem::path replay = FreshFolder("bot-replay");
    app::Options replayOptions = options;
    replayOptions.autoplay = false;
    replayOptions.recordFile.clear();
    replayOptions.inputFile = (recorded / "input.jsonl").string();
    replayOptions.dataDir = replay.string();
    replayOptions.traceFile = (replay / "trace.jsonl").string();
    ASSERT_EQ(RunOnce(replayOptions), 0);

    const std::string trace = ReadAll(recorded / "trace.jsonl");
    EXPECT_NE(trace.find("\"Name\": \"Level5\""), std::string::npos) << "the run reached the last level";
    EXPECT_EQ(trace, ReadAll(replay / "trace.jsonl"));
}
