#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/CommandLine.h"
#include "app/GameRun.h"
#include "engine/app/Application.h"
#include "engine/render/Renderer.h"
#include "tests/support/TempFolder.h"

namespace {

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::filesystem::path FreshFolder(const std::string& name) {
    return test::FreshTempFolder("screenshot-run-" + name);
}

/// Frames the run drew, from a headless autoplay run that keeps a screenshot of frame `frame`.
long long ShotRun(const std::filesystem::path& dir, int frame, bool drawEveryFrame) {
    app::Options options;
    options.headless = true;
    options.autoplay = true;
    options.seed = 3;
    options.dataDir = dir.string();
    options.screenshotFile = (dir / "shot.png").string();
    options.screenshotFrame = frame;
    options.drawEveryFrame = drawEveryFrame;
    options.frames = frame + 1;  // the run ends with the kept frame
    engine::Application::ResetQuit();
    const long long before = engine::Renderer::FramesDrawn();
    EXPECT_EQ(app::RunGame(options), 0);
    return engine::Renderer::FramesDrawn() - before;
}

}  // namespace

// The frames before the kept one run without drawing; nothing they compute depends on drawing, so the picture is
// the same byte for byte (the bot has tapped the start screen by then: characters, balls, hearts and labels
// move).
TEST(ScreenshotRun, AHeadlessScreenshotDrawsOnlyItsFrameAndShowsWhatDrawingEveryFrameShows) {
    constexpr int kFrame = 75;
    const std::filesystem::path every = FreshFolder("every");
    const std::filesystem::path only = FreshFolder("only");
    // The run that keeps only its frame goes first: the run after it in the same process draws every frame again.
    EXPECT_EQ(ShotRun(only, kFrame, false), 1);
    EXPECT_EQ(ShotRun(every, kFrame, true), kFrame + 1);
    const std::string drawn = ReadAll(every / "shot.png");
    ASSERT_GT(drawn.size(), 1000u) << "no picture from the run that drew every frame";
    EXPECT_TRUE(drawn == ReadAll(only / "shot.png")) << "the pictures differ";
}
