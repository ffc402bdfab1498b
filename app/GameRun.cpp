#include "app/GameRun.h"

#include "app/RunInput.h"

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "engine/app/Application.h"
#include "engine/app/FrameLoop.h"
#include "engine/app/HeadlessRunner.h"
#include "engine/assets/AssetPaths.h"
#include "engine/assets/ObjectFile.h"
#include "engine/assets/ProjectFiles.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/math/Random.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/scene/SceneRuntime.h"
#include "engine/scene/Systems.h"

namespace app {
namespace {

constexpr int kExitBadUsage = 2;

int NotAvailable(const char* option) {
    std::fprintf(stderr, "dodgeball: %s is not available yet in this build\n", option);
    return kExitBadUsage;
}

void InstallEngineServices() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    // The preference store writes at the end of every frame in which something changed.
    engine::Systems::Register(engine::SystemPhase::EndOfFrame, 1000,
                              [] { engine::PreferenceStore::Shared().EndOfFrame(); });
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
    if (options.autoplay)
        return NotAvailable("--autoplay");
    if (!options.traceFile.empty())
        return NotAvailable("--trace");
    if (options.matchesGiven)
        return NotAvailable("--matches");
    if (options.level)
        return NotAvailable("--level");
    if (!options.screenshotFile.empty())
        return NotAvailable("--screenshot");
    if (!options.headless)
        return NotAvailable("a windowed run (use --headless)");

    std::filesystem::path dataDir =
        options.dataDir.empty() ? engine::DataDirectory::Default() : std::filesystem::path(options.dataDir);
    std::string error;
    if (!engine::DataDirectory::Ensure(dataDir, error)) {
        std::fprintf(stderr, "dodgeball: cannot use the data directory %s: %s\n", dataDir.string().c_str(),
                     error.c_str());
        return kExitBadUsage;
    }
    engine::PreferenceStore::Open(dataDir);

    std::uint64_t seed = options.seed.value_or(
        options.headless ? 0 : static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    engine::Random::InitState(static_cast<int>(seed));

    engine::SceneRuntime::Reset();
    engine::ProjectFiles::LoadProjectSettings();
    if (!engine::ProjectFiles::LoadBuildList()) {
        std::fprintf(stderr, "dodgeball: no build list in %s\n", engine::AssetPaths::Root().string().c_str());
        return kExitBadUsage;
    }
    engine::ObjectFile::Install();
    InstallEngineServices();
    engine::Application::SetHasWindow(false);
    engine::Input::Install();
    RunInput input;
    if (!input.Setup(options, nullptr, error)) {
        std::fprintf(stderr, "dodgeball: %s\n", error.c_str());
        return kExitBadUsage;
    }
    if (!engine::FrameLoop::LoadFirstScene())
        return kExitBadUsage;

    engine::HeadlessRunner::Limits limits;
    limits.frames = options.frames;
    limits.seconds = options.seconds;
    if (limits.frames == 0 && limits.seconds == 0)
        limits.seconds = 600;  // a run with no limit ends in ten minutes
    long long frames = engine::HeadlessRunner::Run(limits);

    engine::SceneRuntime::Get().Quit();
    engine::PreferenceStore::Shared().Save();
    std::printf("ran %lld frames (%.2f s of game clock)\n", frames, frames * engine::HeadlessRunner::kFrameSeconds);
    return 0;
}

}  // namespace app
