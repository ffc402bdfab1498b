// The whole game headless, level by level: each of the shipped levels played by the autoplay bot frame after
// frame the way the game runs without a window (start screens, matches, end screens and reloads included),
// against the same level built straight on Bullet, Recast and Detour and stepped in the same loop: the raw side
// takes the physics steps and substeps the game took that frame, carries and throws as many balls as the match
// has in hand and in flight at that moment, moves a crowd of as many agents with the same settings, plans as many
// paths as the game's agents planned, and makes as many ray casts, overlaps and contact tests as the game made.
//
// Prints per level and overall: simulated seconds per wall-clock second (one core), the game frame against the
// raw frame, and the heap allocations (malloc counted) per frame while a match is under way. Every level is
// played for the same number of frames, in several rounds; the figures printed are the median round.
// BENCH_ALLOC_TRACE=1 prints the call stack of every allocation in a steady match frame. Options: --frames N (per level
// and round, default 6000), --rounds R (default 3), --level NAME (only that one). Run from the source tree, or point
// DODGEBALL_ASSETS at the assets folder.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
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
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavigationStatic.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/reactive/CompositeDisposable.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneRuntime.h"
#include "engine/scene/Systems.h"
#include "engine/scene/Transform.h"
#include "game/foundation/KelMessageBus.h"
#include "game/foundation/VexLevelEvents.h"
#include "game/level/VexEndLevelViewBase.h"
#include "game/match/BallController.h"

namespace {

constexpr std::uint64_t kSeed = 1;
// Each level plays as the one level of the build list, under the name the level loader looks for.
constexpr const char* kLevelName = "Level0";
// Frames after a match starts that still count as its start-up (the characters wake, the first tweens run).
constexpr int kSettleFrames = 60;
// Frames played before the timed ones: past the first start screen and into the first match.
constexpr int kWarmUpFrames = 600;
// BENCH_ALLOC_TRACE=1 prints the call stack of every allocation in a steady match frame.
bool gTraceAllocations = false;
// The level whose frames are timed a second time with its hidden end screens kept on, for the ratio of what
// switching hidden views off saves.
constexpr const char* kHiddenViewsLevel = "Level2";

/// What one level's frames added up to in one round.
struct LevelFigures {
    long long frames = 0;
    double gameSeconds = 0, rawSeconds = 0;
    long long steadyFrames = 0, steadyAllocations = 0, steadyFramesThatAllocate = 0;
    long long ballFrames = 0, heldBallFrames = 0, flyingBallFrames = 0;
    int matchesStarted = 0, outcomes = 0, won = 0;

    double RealTime() const {
        return gameSeconds > 0 ? static_cast<double>(frames) * engine::HeadlessRunner::kFrameSeconds / gameSeconds : 0;
    }
    double Ratio() const { return rawSeconds > 0 ? gameSeconds / rawSeconds : 0; }
};

/// Follows the level events, to tell the frames of a match under way from start and end screens and loads.
class MatchWatch {
public:
    explicit MatchWatch(LevelFigures& f) : figures(f) {
        subscriptions.Add(
            KelMessageBus::OnEvent<VexLevelEvents::OnStart>().Subscribe([this](const VexLevelEvents::OnStart&) {
                inMatch = true;
                framesSinceStart = 0;
                ++figures.matchesStarted;
            }));
        subscriptions.Add(
            KelMessageBus::OnEvent<VexLevelEvents::OnSuccess>().Subscribe([this](const VexLevelEvents::OnSuccess&) {
                if (inMatch)
                    ++figures.won;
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

    /// True while a match is under way and past its start-up.
    bool InMatch() const { return inMatch && framesSinceStart >= kSettleFrames; }

private:
    void End() {
        if (inMatch)
            ++figures.outcomes;
        inMatch = false;
        endedThisFrame = true;
    }

    LevelFigures& figures;
    engine::CompositeDisposable subscriptions;
    bool inMatch = false;
    bool endedThisFrame = false;
    int framesSinceStart = 0;
};

bool SetUpProject(std::vector<engine::BuildScene>& outLevels, std::string& error) {
    engine::SceneRuntime::Reset();
    engine::ProjectFiles::LoadProjectSettings();
    if (!engine::ProjectFiles::LoadBuildList()) {
        error = "no build list under " + engine::AssetPaths::Root().string() +
                " (run from the source tree or set DODGEBALL_ASSETS)";
        return false;
    }
    for (const engine::BuildScene& scene : engine::SceneManager::BuildList()) {
        if (scene.name.starts_with("Level"))
            outLevels.push_back(scene);
    }
    if (outLevels.empty())
        error = "the build list has no level";
    return !outLevels.empty();
}

/// A fresh game whose one level is `level`: same seed, empty data folder.
bool StartGame(const engine::BuildScene& boot, const engine::BuildScene& level, std::string& error) {
    std::error_code ec;
    const std::filesystem::path data = std::filesystem::temp_directory_path(ec) / "dodgeball-bench-match";
    std::filesystem::remove_all(data, ec);
    std::filesystem::create_directories(data, ec);
    if (ec) {
        error = "cannot make the data folder " + data.string() + ": " + ec.message();
        return false;
    }
    engine::SceneRuntime::Reset();
    engine::PreferenceStore::Open(data);
    engine::Random::InitState(static_cast<int>(kSeed));
    engine::ProjectFiles::LoadProjectSettings();
    engine::SceneManager::SetBuildList({boot, engine::BuildScene{kLevelName, kLevelName}});
    engine::ObjectFile::Install();
    const engine::BuildScene file = level;
    engine::SceneManager::SetContentLoader([file](engine::Scene target, const engine::BuildScene& entry) {
        if (entry.name == kLevelName)
            return engine::ObjectFile::LoadSceneContent(target, file);
        return engine::ObjectFile::LoadSceneContent(target, entry);
    });
    engine::Systems::Register(engine::SystemPhase::EndOfFrame, 1000,
                              [] { engine::PreferenceStore::Shared().EndOfFrame(); });
    engine::Input::Install();
    if (!engine::FrameLoop::LoadFirstScene()) {
        error = "the level " + level.name + " did not load";
        return false;
    }
    return true;
}

/// The loaded level as a raw scene: its static boxes, the player's capsule, the opponents' agents and capsules,
/// and its balls.
bench::RawSceneLayout SpecOfLevel() {
    bench::RawSceneLayout layout;
    for (engine::BoxCollider* box : engine::FindObjectsOfType<engine::BoxCollider>()) {
        engine::GameObject* go = box->GetGameObject();
        if (box->isTrigger || go->GetComponent<engine::Rigidbody>() != nullptr)
            continue;
        engine::Transform* t = go->GetTransform();
        bench::RawBox r;
        r.center = t->TransformPoint(box->center);
        r.rotation = t->Rotation();
        r.size = engine::Vector3::Scale(box->size, t->LossyScale());
        r.restitution = box->material.bounciness;
        auto* nav = go->GetComponent<engine::NavigationStatic>();
        r.navigation = nav != nullptr;
        r.walkable = nav != nullptr && nav->walkable;
        layout.boxes.push_back(r);
    }
    for (engine::NavMeshAgent* agent : engine::FindObjectsOfType<engine::NavMeshAgent>()) {
        bench::RawAgent a;
        a.start = agent->GetTransform()->Position();
        a.radius = agent->radius;
        a.height = agent->height;
        a.speed = agent->speed;
        a.acceleration = agent->acceleration;
        if (auto* c = agent->GetGameObject()->GetComponent<engine::CapsuleCollider>()) {
            a.capsuleRadius = c->radius;
            a.capsuleHeight = c->height;
        }
        layout.agents.push_back(a);
    }
    for (engine::CapsuleCollider* c : engine::FindObjectsOfType<engine::CapsuleCollider>()) {
        engine::GameObject* go = c->GetGameObject();
        if (go->GetComponent<engine::Rigidbody>() != nullptr && go->GetComponent<engine::NavMeshAgent>() == nullptr) {
            layout.player = go->GetTransform()->Position();
            layout.playerRadius = c->radius;
            layout.playerHeight = c->height;
        }
    }
    for (BallController* ball : engine::FindObjectsOfType<BallController>()) {
        layout.balls.push_back(ball->GetTransform()->Position());
        layout.ballSpeed = ball->Speed();
        if (auto* s = ball->GetGameObject()->GetComponent<engine::SphereCollider>()) {
            layout.ballRadius = s->radius;
            layout.ballRestitution = s->material.bounciness;
        }
    }
    layout.ballSlowDown = 0.999f;
    return layout;
}

double Since(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

/// Keeps the level's end screens on while they are hidden (alpha 0), as views that only fade would stay: the
/// cost that switching them off by their alpha saves. Untimed; the screens have no enable hook, so turning them
/// on changes nothing else.
void KeepHiddenEndScreensOn() {
    for (VexEndLevelViewBase* view : engine::FindObjectsOfTypeAll<VexEndLevelViewBase>()) {
        engine::GameObject* go = view->GetGameObject();
        if (!go->ActiveSelf() && !go->IsTemplate())
            go->SetActive(true);
    }
}

/// One timed frame of the game. Not inlined, so that a profile shows the timed game frames as one function.
[[gnu::noinline]] void GameFrame() {
    engine::FrameLoop::RunFrame(engine::HeadlessRunner::kFrameSeconds);
}

/// The raw scene's frame after a game frame that took `steps` physics steps in `substeps` substeps, planned
/// `paths` paths and made `queries`. Not inlined, so that a profile shows the raw side as one function.
[[gnu::noinline]] void RawFrame(bench::RawArena& raw, int steps, int substeps, long long paths,
                                const engine::Physics::QueryCounts& queries) {
    for (int s = 0; s < steps; ++s)
        raw.Step((substeps + steps - 1 - s) / steps);  // the game's substeps, shared out over its steps
    raw.Replan(paths);
    raw.Navigate(engine::HeadlessRunner::kFrameSeconds);
    raw.Query(queries.casts, queries.overlaps, queries.contactTests);
}

/// Plays `frames` timed frames of the level, each followed by the raw scene's frame doing the same work. With
/// `hiddenViewsOn` the hidden end screens are kept on (see KeepHiddenEndScreensOn).
bool PlayLevel(const engine::BuildScene& boot, const engine::BuildScene& level, int frames, LevelFigures& f,
               std::string& error, bool hiddenViewsOn = false) {
    if (!StartGame(boot, level, error))
        return false;
    MatchWatch watch(f);
    app::AutoplayBot bot(kSeed);
    engine::Input::SetSource(&bot);
    for (int i = 0; i < kWarmUpFrames; ++i) {
        engine::FrameLoop::RunFrame(engine::HeadlessRunner::kFrameSeconds);
        watch.SteadyFrame();
    }
    f = LevelFigures{};
    bench::RawArena raw(SpecOfLevel());
    std::vector<BallController*> balls;
    for (int i = 0; i < frames; ++i) {
        const long long stepsBefore = engine::Physics::StepsTaken();
        const long long substepsBefore = engine::Physics::SubstepsTaken();
        const engine::Physics::QueryCounts queriesBefore = engine::Physics::QueriesMade();
        const long long pathsBefore = engine::NavMesh::PathsPlanned();
        const long long allocationsBefore = bench::allocations.load(std::memory_order_relaxed);
        bench::traceAllocations = gTraceAllocations && watch.InMatch();
        if (hiddenViewsOn)
            KeepHiddenEndScreensOn();
        auto start = std::chrono::steady_clock::now();
        GameFrame();
        f.gameSeconds += Since(start);
        bench::traceAllocations = false;
        const long long made = bench::allocations.load(std::memory_order_relaxed) - allocationsBefore;
        const bool steady = watch.SteadyFrame();
        if (steady) {
            ++f.steadyFrames;
            f.steadyAllocations += made;
            f.steadyFramesThatAllocate += made > 0 ? 1 : 0;
        }
        // The match's balls as they are now, for the raw side's mix (untimed).
        balls = engine::FindObjectsOfType<BallController>();
        int held = 0, flying = 0;
        for (const BallController* b : balls) {
            held += b->State() == BallState::InHand ? 1 : 0;
            flying += b->State() == BallState::Fly ? 1 : 0;
        }
        if (steady) {
            f.ballFrames += static_cast<long long>(balls.size());
            f.heldBallFrames += held;
            f.flyingBallFrames += flying;
        }
        raw.Mix(held, flying);
        const int steps = static_cast<int>(engine::Physics::StepsTaken() - stepsBefore);
        const int substeps = static_cast<int>(engine::Physics::SubstepsTaken() - substepsBefore);
        engine::Physics::QueryCounts queries = engine::Physics::QueriesMade();
        queries.casts -= queriesBefore.casts;
        queries.overlaps -= queriesBefore.overlaps;
        queries.contactTests -= queriesBefore.contactTests;
        const long long paths = engine::NavMesh::PathsPlanned() - pathsBefore;
        start = std::chrono::steady_clock::now();
        RawFrame(raw, steps, substeps, paths, queries);
        f.rawSeconds += Since(start);
        ++f.frames;
    }
    engine::Input::SetSource(nullptr);
    return true;
}

int ArgInt(int argc, char** argv, const char* name, int fallback) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], name) == 0)
            return std::max(1, std::atoi(argv[i + 1]));
    }
    return fallback;
}

const char* ArgText(int argc, char** argv, const char* name) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], name) == 0)
            return argv[i + 1];
    }
    return nullptr;
}

/// The round whose real-time factor is the median.
const LevelFigures& Median(std::vector<LevelFigures>& rounds) {
    std::sort(rounds.begin(), rounds.end(),
              [](const LevelFigures& a, const LevelFigures& b) { return a.RealTime() < b.RealTime(); });
    return rounds[rounds.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const int frames = ArgInt(argc, argv, "--frames", 6000);
    const int rounds = ArgInt(argc, argv, "--rounds", 3);
    const char* only = ArgText(argc, argv, "--level");
    gTraceAllocations = std::getenv("BENCH_ALLOC_TRACE") != nullptr;
    std::vector<engine::BuildScene> levels;
    std::string error;
    if (!SetUpProject(levels, error)) {
        std::fprintf(stderr, "bench_match: %s\n", error.c_str());
        return 1;
    }
    const engine::BuildScene boot = engine::SceneManager::BuildList().front();
    if (only != nullptr) {
        std::erase_if(levels, [only](const engine::BuildScene& l) { return l.name != only; });
        if (levels.empty()) {
            std::fprintf(stderr, "bench_match: no level named %s in the build list\n", only);
            return 2;
        }
    }
    std::vector<std::vector<LevelFigures>> figures(levels.size());
    std::vector<LevelFigures> overall(static_cast<std::size_t>(rounds));
    std::vector<LevelFigures> viewsOff, viewsOn;
    for (int r = 0; r < rounds; ++r) {
        for (std::size_t l = 0; l < levels.size(); ++l) {
            LevelFigures f;
            if (!PlayLevel(boot, levels[l], frames, f, error)) {
                std::fprintf(stderr, "bench_match: %s\n", error.c_str());
                return 1;
            }
            figures[l].push_back(f);
            if (levels[l].name == kHiddenViewsLevel) {
                LevelFigures on;
                if (!PlayLevel(boot, levels[l], frames, on, error, true)) {
                    std::fprintf(stderr, "bench_match: %s\n", error.c_str());
                    return 1;
                }
                viewsOff.push_back(f);
                viewsOn.push_back(on);
            }
            LevelFigures& o = overall[static_cast<std::size_t>(r)];
            o.frames += f.frames;
            o.gameSeconds += f.gameSeconds;
            o.rawSeconds += f.rawSeconds;
            o.steadyFrames += f.steadyFrames;
            o.steadyAllocations += f.steadyAllocations;
            o.steadyFramesThatAllocate += f.steadyFramesThatAllocate;
            o.matchesStarted += f.matchesStarted;
            o.outcomes += f.outcomes;
            o.won += f.won;
        }
    }
    std::printf("%d frames (%.0f s of play) per level and round, %d rounds, median round shown%s\n", frames,
                frames * engine::HeadlessRunner::kFrameSeconds, rounds,
                bench::kCountsMalloc ? "" : " (allocations: operator new only under sanitizers)");
    for (std::size_t l = 0; l < levels.size(); ++l) {
        const LevelFigures& f = Median(figures[l]);
        const double n = static_cast<double>(f.frames);
        const double balls = f.ballFrames > 0 ? static_cast<double>(f.ballFrames) : 1.0;
        std::printf(
            "%s: %.0fx real time (goal >= 500x overall); frame: game %.1f us, raw %.1f us, ratio %.2fx (goal <= "
            "1.5x); balls held %.0f%%, flying %.0f%%; heap allocations per match frame %.4f in %lld of %lld "
            "(goal 0); %d matches, %d won by the bot\n",
            levels[l].name.c_str(), f.RealTime(), f.gameSeconds / n * 1e6, f.rawSeconds / n * 1e6, f.Ratio(),
            100.0 * static_cast<double>(f.heldBallFrames) / balls,
            100.0 * static_cast<double>(f.flyingBallFrames) / balls,
            f.steadyFrames > 0 ? static_cast<double>(f.steadyAllocations) / static_cast<double>(f.steadyFrames) : 0,
            f.steadyFramesThatAllocate, f.steadyFrames, f.outcomes, f.won);
    }
    const LevelFigures& o = Median(overall);
    std::printf(
        "overall: %.0fx real time (goal >= 500x); frame: game %.1f us, raw %.1f us, ratio %.2fx (goal <= 1.5x); "
        "heap allocations per match frame %.4f (goal 0)\n",
        o.RealTime(), o.gameSeconds / static_cast<double>(o.frames) * 1e6,
        o.rawSeconds / static_cast<double>(o.frames) * 1e6, o.Ratio(),
        o.steadyFrames > 0 ? static_cast<double>(o.steadyAllocations) / static_cast<double>(o.steadyFrames) : 0);
    if (!viewsOff.empty()) {
        const LevelFigures& off = Median(viewsOff);
        const LevelFigures& on = Median(viewsOn);
        const double offFrame = off.gameSeconds / static_cast<double>(off.frames) * 1e6;
        const double onFrame = on.gameSeconds / static_cast<double>(on.frames) * 1e6;
        std::printf(
            "%s with its hidden end screens kept on: frame %.1f us; switched off by their alpha: %.1f us; ratio on/off "
            "%.2fx\n",
            kHiddenViewsLevel, onFrame, offFrame, offFrame > 0 ? onFrame / offFrame : 0);
    }
    return 0;
}
