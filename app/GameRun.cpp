#include "app/GameRun.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>

#include "app/AutoplayBot.h"
#include "app/HandOverInput.h"
#include "app/MatchReport.h"
#include "app/RunInput.h"
#include "app/StartLevel.h"
#include "app/StartScene.h"
#include "app/TraceWriter.h"
#include "engine/app/Application.h"
#include "engine/app/FrameLoop.h"
#include "engine/app/HeadlessRunner.h"
#include "engine/app/WindowRunner.h"
#include "engine/assets/AssetPaths.h"
#include "engine/assets/ObjectFile.h"
#include "engine/assets/ProjectFiles.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/input/SdlInputSource.h"
#include "engine/math/Random.h"
#include "engine/platform/Audio.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Vibration.h"
#include "engine/platform/Window.h"
#include "engine/platform/http/Http.h"
#include "engine/render/DebugView.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneRuntime.h"
#include "engine/scene/Systems.h"
#include "engine/scene/Time.h"
#include "game/kit/loaders/KelSceneLoaderChecks.h"
#include "game/level/PlayerProfileSettings.h"

namespace app {
namespace {

constexpr int kExitBadUsage = 2;
// An output file (trace, screenshot) could not be written in full.
constexpr int kExitOutputFailed = 1;

void InstallEngineServices() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    // The preference store writes at the end of every frame in which something changed.
    engine::Systems::Register(engine::SystemPhase::EndOfFrame, 1000,
                              [] { engine::PreferenceStore::Shared().EndOfFrame(); });
}

bool OpenData(const Options& options) {
    std::filesystem::path dataDir =
        options.dataDir.empty() ? engine::DataDirectory::Default() : std::filesystem::path(options.dataDir);
    std::string error;
    if (!engine::DataDirectory::Ensure(dataDir, error)) {
        std::fprintf(stderr, "dodgeball: cannot use the data directory %s: %s\n", dataDir.string().c_str(),
                     error.c_str());
        return false;
    }
    engine::PreferenceStore::Open(dataDir);
    return true;
}

bool LoadProject() {
    engine::SceneRuntime::Reset();
    engine::ProjectFiles::LoadProjectSettings();
    if (!engine::ProjectFiles::LoadBuildList()) {
        std::fprintf(stderr, "dodgeball: no usable build list in %s\n", engine::AssetPaths::Root().string().c_str());
        return false;
    }
    engine::ObjectFile::Install();
    InstallEngineServices();
    engine::Input::Install();
    return true;
}

// True when a scene of the build list is the level with this number ("Level" and the number ending its name).
bool NamesALevel(int levelIndex) {
    for (const engine::BuildScene& scene : engine::SceneManager::BuildList()) {
        const std::string& name = scene.name;
        std::size_t digits = 0;
        while (digits < name.size() && name[name.size() - 1 - digits] >= '0' && name[name.size() - 1 - digits] <= '9')
            ++digits;
        int number = -1;
        const char* first = name.data() + name.size() - digits;
        if (KelSceneLoaderChecks::IsLevelSceneName(name) &&
            std::from_chars(first, name.data() + name.size(), number).ec == std::errc() && number == levelIndex)
            return true;
    }
    return false;
}

// Frames drawn per second of wall time, leaving out the first second's worth of frames: they load the level
// and make the renderer compile its shaders.
class DrawingRate {
public:
    void Count() {
        if (++frames == kWarmUp)
            start = std::chrono::steady_clock::now();
    }
    void Print(const engine::Window& window) const {
        if (frames <= kWarmUp)
            return;
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const double rate = seconds > 0 ? static_cast<double>(frames - kWarmUp) / seconds : 0;
        std::printf(
            "drew %lld frames at %.1f frames a second (%.2f ms a frame, after the first %lld); %dx%d, %d "
            "samples a pixel, %s\n",
            frames, rate, rate > 0 ? 1000.0 / rate : 0.0, kWarmUp, window.DrawableWidth(), window.DrawableHeight(),
            window.MsaaSamples(), engine::Renderer::DeviceDescription().c_str());
    }

private:
    static constexpr long long kWarmUp = 60;
    long long frames = 0;
    std::chrono::steady_clock::time_point start;
};

void Finish(long long frames, double seconds) {
    engine::SceneRuntime::Get().Quit();
    engine::PreferenceStore::Shared().Save();
    std::printf("ran %lld frames (%.2f s of game clock)\n", frames, seconds);
}

}  // namespace

int RunGame(const Options& options) {
    if (!options.assetsDir.empty())
        engine::AssetPaths::SetRoot(options.assetsDir);
    if (options.checkAssets) {
        int errors = engine::ProjectFiles::CheckAll();
        if (errors > 0) {
            std::fprintf(stderr, "dodgeball: the asset check found %d problem%s in %s\n", errors,
                         errors == 1 ? "" : "s", engine::AssetPaths::Root().string().c_str());
            return kExitBadUsage;
        }
        std::printf("assets OK: %s\n", engine::AssetPaths::Root().string().c_str());
        return 0;
    }

    // A bad --scene is told before anything is written to the data directory.
    int startScene = 0;
    if (!options.scene.empty()) {
        std::string sceneError;
        startScene = engine::ProjectFiles::LoadBuildList() ? FindStartScene(options.scene, sceneError) : -1;
        if (startScene < 0) {
            std::fprintf(stderr, "dodgeball: %s\n",
                         sceneError.empty() ? "--scene: no usable build list" : sceneError.c_str());
            return kExitBadUsage;
        }
    }
    if (!OpenData(options))
        return kExitBadUsage;
    std::uint64_t seed = options.seed.value_or(
        options.headless ? 0 : static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    engine::Random::InitState(static_cast<int>(seed));
    if (!LoadProject())
        return kExitBadUsage;
    if (options.level) {
        WriteStartLevel(*options.level, NamesALevel(*options.level));
        engine::PreferenceStore::Shared().Save();
    }
    TraceWriter trace;
    std::string traceError;
    if (!options.traceFile.empty() && !trace.Open(options.traceFile, traceError)) {
        std::fprintf(stderr, "dodgeball: %s\n", traceError.c_str());
        return kExitBadUsage;
    }

    const bool wantsPixels = !options.headless || !options.screenshotFile.empty() || options.drawEveryFrame;
    engine::WindowRunner windowRunner;
    std::string error;
    if (wantsPixels) {
        engine::WindowRunner::Settings settings;
        settings.offscreen = options.headless;
        settings.fixedClock = options.fixedClock;
        if (options.windowWidth > 0) {
            settings.width = options.windowWidth;
            settings.height = options.windowHeight;
        }
        if (!windowRunner.Open(settings, error)) {
            std::fprintf(stderr, "dodgeball: %s\n", error.c_str());
            return kExitBadUsage;
        }
        windowRunner.SetFocusLost([] { engine::PreferenceStore::Shared().Save(); });
        // Sound with the picture; no device means a silent game, said once.
        std::string why;
        if (!engine::Audio::Open(why))
            std::fprintf(stderr, "dodgeball: %s, so the game is silent\n", why.c_str());
    }
    MatchReport report;
    report.Subscribe();
    std::unique_ptr<AutoplayBot> bot;
    engine::InputSource* device = wantsPixels ? windowRunner.Device() : nullptr;
    std::unique_ptr<HandOverInput> handOver;
    if (options.autoplay) {
        bot = std::make_unique<AutoplayBot>(seed);
        device = bot.get();
        if (options.autoplayMatches > 0 && windowRunner.Device() != nullptr) {
            handOver = std::make_unique<HandOverInput>(*bot, *windowRunner.Device(), [&report, &options] {
                return report.Outcomes() >= options.autoplayMatches;
            });
            device = handOver.get();
        }
    }
    RunInput input;
    Options inputOptions = options;
    inputOptions.headlessScreenFixed = wantsPixels || options.windowWidth > 0;
    if (!wantsPixels && options.windowWidth > 0)
        engine::Screen::SetSize(options.windowWidth, options.windowHeight);
    if (!input.Setup(inputOptions, device, error)) {
        std::fprintf(stderr, "dodgeball: %s\n", error.c_str());
        return kExitBadUsage;
    }
    bool screenshotDone = options.screenshotFile.empty();
    // A headless run draws only the frame it keeps: the frames before and after it run without drawing.
    const bool drawOnlyTheShot = options.headless && !options.drawEveryFrame;
    bool screenshotFailed = false;
    auto onScreenshot = [&screenshotDone, &screenshotFailed, &options, drawOnlyTheShot](bool written,
                                                                                        const std::string&) {
        screenshotDone = true;
        screenshotFailed = !written;
        if (drawOnlyTheShot)
            engine::Renderer::SetDrawFrom(std::numeric_limits<int>::max());
        if (written)
            std::printf("screenshot written to %s\n", options.screenshotFile.c_str());
    };
    if (!screenshotDone &&
        !engine::Renderer::RequestScreenshot(options.screenshotFile, options.screenshotFrame, onScreenshot)) {
        return kExitBadUsage;
    }
    if (!screenshotDone && drawOnlyTheShot)
        engine::Renderer::SetDrawFrom(options.screenshotFrame);

    // Headless, test and bot runs open no connection unless the command line names a service for the run.
    PlayerProfileSettings::SetRunPolicy(!options.headless && !options.autoplay && !options.fixedClock,
                                        options.randomUserUrl);
    // A headless run that talks to a server still gives the same frames everywhere: it waits for the server.
    engine::Http::SetWaitForTransfers(options.headless);

    engine::DebugView::SetEnabled(options.debugView);
    if (!LoadStartScene(startScene))
        return kExitBadUsage;

    // A headless run ends once the wanted matches have had their outcome and the last end screen shows.
    auto matchesDone = [&] { return report.Outcomes() >= options.matches && MatchReport::EndScreenShowing(); };
    long long frames = 0;
    if (wantsPixels) {
        engine::WindowRunner::Limits limits{options.frames, options.seconds};
        auto stop = [&] {
            if (!options.headless)
                return false;  // a windowed run plays on until the window closes
            if (!options.screenshotFile.empty() && options.frames == 0 && options.seconds == 0 &&
                !options.matchesGiven && !options.autoplay) {
                return screenshotDone;
            }
            return screenshotDone && matchesDone();
        };
        DrawingRate rate;
        frames = windowRunner.Run(limits, [&] {
            rate.Count();
            return stop();
        });
        if (!drawOnlyTheShot)
            rate.Print(*windowRunner.GetWindow());
    } else {
        // Nothing else ends a run in which nobody can win or lose: with --matches each match gets the run's cap
        // (ten minutes unless --frames or --seconds says otherwise), counted from the outcome before it, so one
        // stuck match ends the run at its own cap instead of using up the time of all the others.
        long long capFrames = options.frames;
        if (capFrames == 0) {
            const double seconds = options.seconds > 0 ? options.seconds : 600.0;
            capFrames = std::llround(seconds / engine::HeadlessRunner::kFrameSeconds);
        }
        int outcomesSeen = 0;
        long long framesInMatch = 0;
        bool capReached = false;
        auto stop = [&] {
            if (matchesDone())
                return true;
            if (options.matchesGiven && report.Outcomes() != outcomesSeen) {
                outcomesSeen = report.Outcomes();
                framesInMatch = 0;
            }
            capReached = ++framesInMatch >= capFrames;
            return capReached;
        };
        frames = engine::HeadlessRunner::Run(engine::HeadlessRunner::Limits{}, stop);
        if (capReached && options.matchesGiven) {
            std::printf("match %d had no outcome within %lld frames; the run stops\n", report.Outcomes() + 1,
                        capFrames);
        }
    }
    report.Flush();
    if (report.Outcomes() > 0) {
        std::printf("matches: %d, successes: %d, failures: %d\n", report.Outcomes(), report.Successes(),
                    report.Failures());
    }
    Finish(frames, engine::Time::UnscaledTime());
    engine::Audio::Close();
    engine::Vibration::Close();
    // A run whose output files are incomplete did not do what it was asked: it says so and fails.
    int exitCode = 0;
    if (std::string traceError; !trace.Close(traceError)) {
        std::fprintf(stderr, "dodgeball: %s\n", traceError.c_str());
        exitCode = kExitOutputFailed;
    }
    if (screenshotFailed) {
        std::fprintf(stderr, "dodgeball: the screenshot %s was not written (see the error above)\n",
                     options.screenshotFile.c_str());
        exitCode = kExitOutputFailed;
    }
    return exitCode;
}

}  // namespace app
