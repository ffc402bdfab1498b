// A headless match in the standard arena (scenes/Arena.json: the player played by the autoplay bot, three
// opponents, six balls), frame after frame the way the game runs without a window, against the raw-library
// limit: the physics-and-navigation benchmark's raw standard arena, built straight on Bullet and Detour and
// measured in the same run.
//
// Prints simulated seconds per wall-clock second (one core), the cost of a frame as a ratio to the raw arena's,
// and the heap allocations per frame while a match is under way. The game keeps playing across iterations: the
// bot restarts or goes on after every outcome, so the figures cover start screens, matches and end screens.
// Run from the source tree, or point DODGEBALL_ASSETS at the assets folder.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "app/AutoplayBot.h"
#include "bench/CountingAllocator.h"
#include "bench/RawArena.h"
#include "engine/app/FrameLoop.h"
#include "engine/app/HeadlessRunner.h"
#include "engine/assets/AssetPaths.h"
#include "engine/assets/ObjectFile.h"
#include "engine/assets/ProjectFiles.h"
#include "engine/input/Input.h"
#include "engine/math/Random.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/reactive/CompositeDisposable.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneRuntime.h"
#include "engine/scene/Systems.h"
#include "engine/scene/Time.h"
#include "game/foundation/KelMessageBus.h"
#include "game/foundation/VexLevelEvents.h"

namespace {

constexpr std::uint64_t kSeed = 1;
// The level scene the arena plays as: the level loader finds levels by this kind of name.
constexpr const char* kLevelName = "Level0";
constexpr const char* kArenaFile = "scenes/Arena.json";
// Frames after a match starts that still count as its start-up (the characters wake, the first tweens run).
constexpr int kSettleFrames = 60;

/// What the match frames added up to.
struct MatchFigures {
    long long frames = 0;
    double seconds = 0;
    long long steadyFrames = 0;
    long long steadyAllocations = 0;
    long long steadyFramesThatAllocate = 0;
    int matchesStarted = 0;
    int outcomes = 0;
    int won = 0;
};

MatchFigures gMatch;
double gRawFrameSeconds = 0;
long long gRawAllocations = 0;
long long gRawFrames = 0;

/// Follows the level events, to tell the frames of a match under way from start and end screens and loads.
class MatchWatch {
public:
    void Subscribe() {
        subscriptions.Add(
            KelMessageBus::OnEvent<VexLevelEvents::OnStart>().Subscribe([this](const VexLevelEvents::OnStart&) {
                inMatch = true;
                framesSinceStart = 0;
                ++gMatch.matchesStarted;
            }));
        subscriptions.Add(
            KelMessageBus::OnEvent<VexLevelEvents::OnSuccess>().Subscribe([this](const VexLevelEvents::OnSuccess&) {
                if (inMatch)
                    ++gMatch.won;
                End();
            }));
        subscriptions.Add(KelMessageBus::OnEvent<VexLevelEvents::OnFail>().Subscribe(
            [this](const VexLevelEvents::OnFail&) { End(); }));
    }

    /// True when the frame that just ran was well inside a match (an outcome in it does not count).
    bool SteadyFrame() {
        const bool steady = inMatch && framesSinceStart >= kSettleFrames && !endedThisFrame;
        if (inMatch)
            ++framesSinceStart;
        endedThisFrame = false;
        return steady;
    }

private:
    void End() {
        if (inMatch)
            ++gMatch.outcomes;
        inMatch = false;
        endedThisFrame = true;
    }

    engine::CompositeDisposable subscriptions;
    bool inMatch = false;
    bool endedThisFrame = false;
    int framesSinceStart = 0;
};

bool SetUpGame(std::string& error) {
    std::error_code ec;
    const std::filesystem::path data = std::filesystem::temp_directory_path(ec) / "dodgeball-bench-match";
    std::filesystem::remove_all(data, ec);
    std::filesystem::create_directories(data, ec);
    if (ec) {
        error = "cannot make the data folder " + data.string() + ": " + ec.message();
        return false;
    }
    engine::PreferenceStore::Open(data);
    engine::Random::InitState(static_cast<int>(kSeed));
    engine::SceneRuntime::Reset();
    engine::ProjectFiles::LoadProjectSettings();
    if (!engine::ProjectFiles::LoadBuildList()) {
        error = "no build list under " + engine::AssetPaths::Root().string() +
                " (run from the source tree or set DODGEBALL_ASSETS)";
        return false;
    }
    if (!std::filesystem::is_regular_file(engine::AssetPaths::SceneFile(kArenaFile), ec)) {
        error = "no arena scene at " + engine::AssetPaths::SceneFile(kArenaFile).string();
        return false;
    }
    // The first scene of the build list, then the arena as the one level.
    std::vector<engine::BuildScene> list = {engine::SceneManager::BuildList().front(),
                                            engine::BuildScene{kLevelName, kLevelName}};
    engine::SceneManager::SetBuildList(list);
    engine::ObjectFile::Install();
    engine::SceneManager::SetContentLoader([](engine::Scene target, const engine::BuildScene& entry) {
        if (entry.name == kLevelName)
            return engine::ObjectFile::LoadSceneContent(target, engine::BuildScene{kLevelName, kArenaFile});
        return engine::ObjectFile::LoadSceneContent(target, entry);
    });
    engine::Systems::Register(engine::SystemPhase::EndOfFrame, 1000,
                              [] { engine::PreferenceStore::Shared().EndOfFrame(); });
    engine::Input::Install();
    return engine::FrameLoop::LoadFirstScene();
}

void BM_MatchFrame(benchmark::State& state) {
    static MatchWatch watch;
    static app::AutoplayBot bot(kSeed);
    static bool started = false;
    if (!started) {
        started = true;
        watch.Subscribe();
        engine::Input::SetSource(&bot);
        // Past the first start screen and into the first match, so every buffer has grown once.
        for (int i = 0; i < 600; ++i) {
            engine::FrameLoop::RunFrame(engine::HeadlessRunner::kFrameSeconds);
            watch.SteadyFrame();
        }
    }
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const long long before = bench::allocations.load(std::memory_order_relaxed);
        engine::FrameLoop::RunFrame(engine::HeadlessRunner::kFrameSeconds);
        const long long made = bench::allocations.load(std::memory_order_relaxed) - before;
        if (watch.SteadyFrame()) {
            ++gMatch.steadyFrames;
            gMatch.steadyAllocations += made;
            gMatch.steadyFramesThatAllocate += made > 0 ? 1 : 0;
        }
    }
    gMatch.frames += state.iterations();
    gMatch.seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["sim_x"] =
        gMatch.seconds > 0 ? static_cast<double>(gMatch.frames) * engine::HeadlessRunner::kFrameSeconds / gMatch.seconds
                           : 0;
}

void BM_RawStandardArena(benchmark::State& state) {
    bench::RawArena arena(bench::kStandardArena);
    const long long before = bench::allocations.load();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        arena.Frame();
    gRawFrameSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                       static_cast<double>(state.iterations());
    gRawFrames = state.iterations();
    gRawAllocations = bench::allocations.load() - before;
}

// The raw arena first, then the match; both in this one process and run.
BENCHMARK(BM_RawStandardArena)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_MatchFrame)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    std::string error;
    if (!SetUpGame(error)) {
        std::fprintf(stderr, "bench_match: %s\n", error.c_str());
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (gMatch.frames == 0 || gMatch.seconds <= 0)
        return 0;
    const double frameSeconds = gMatch.seconds / static_cast<double>(gMatch.frames);
    const double simulatedPerWall = engine::HeadlessRunner::kFrameSeconds / frameSeconds;
    std::printf(
        "standard arena match: %lld frames (%.0f s of game clock) in %.2f s: %.0fx real time (goal >= "
        "500x); %d matches started, %d outcomes, %d won by the bot\n",
        gMatch.frames, static_cast<double>(gMatch.frames) * engine::HeadlessRunner::kFrameSeconds, gMatch.seconds,
        simulatedPerWall, gMatch.matchesStarted, gMatch.outcomes, gMatch.won);
    if (gRawFrameSeconds > 0) {
        // A raw frame is one physics step of 0.02 s; a game frame is 1/60 s of play.
        const double rawPerSimulated = gRawFrameSeconds / bench::kStep;
        std::printf(
            "frame: match %.1f us, raw standard arena %.1f us: ratio %.2fx (goal <= 1.5x); per second of "
            "play: ratio %.2fx; the raw arena alone runs at %.0fx real time\n",
            frameSeconds * 1e6, gRawFrameSeconds * 1e6, frameSeconds / gRawFrameSeconds,
            (frameSeconds / engine::HeadlessRunner::kFrameSeconds) / rawPerSimulated, 1.0 / rawPerSimulated);
    }
    if (gMatch.steadyFrames > 0) {
        std::printf(
            "heap allocations per frame during a match: %.3f (goal 0), in %lld of %lld frames; raw arena "
            "%.3f\n",
            static_cast<double>(gMatch.steadyAllocations) / static_cast<double>(gMatch.steadyFrames),
            gMatch.steadyFramesThatAllocate, gMatch.steadyFrames,
            gRawFrames > 0 ? static_cast<double>(gRawAllocations) / static_cast<double>(gRawFrames) : 0.0);
    }
    return 0;
}
