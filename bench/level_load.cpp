// Loading a level scene of the build list the way the game does (its objects built from the parsed files, the
// navigation mesh baked from its floor and walls, creation and enable hooks), against the raw bake of the same
// arena's navigation mesh (collecting the scene's sources and baking them). Printed per level in milliseconds with
// the ratio of the load to the bake. The raw bake is written straight against Recast and Detour (bench/RawBake.h),
// not through our navigation layer. Run from the source tree, or point DODGEBALL_ASSETS at the assets folder.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench/RawArena.h"
#include "bench/RawBake.h"
#include "engine/assets/AssetPaths.h"
#include "engine/assets/ObjectFile.h"
#include "engine/assets/ProjectFiles.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshBakeCache.h"
#include "engine/navigation/NavMeshBuildSettings.h"
#include "engine/navigation/NavMeshBuildSource.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneRuntime.h"

namespace {

// A scene without objects to switch to between loads, so every timed load builds the level from scratch and
// the teardown of the previous copy stays out of the figure.
constexpr const char* kEmptyScene = "LevelLoadBenchEmpty";

struct Figures {
    double loadMs = 0;
    double bakeMs = 0;
};

std::vector<std::string> levels;
std::map<std::string, Figures> figures;

double Milliseconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

bool SetUpProject() {
    engine::SceneRuntime::Reset();
    engine::ProjectFiles::LoadProjectSettings();
    if (!engine::ProjectFiles::LoadBuildList()) {
        std::fprintf(stderr,
                     "bench_level_load: no build list under %s (run from the source tree or set "
                     "DODGEBALL_ASSETS)\n",
                     engine::AssetPaths::Root().string().c_str());
        return false;
    }
    std::vector<engine::BuildScene> list = engine::SceneManager::BuildList();
    for (const engine::BuildScene& scene : list) {
        if (scene.name.starts_with("Level"))
            levels.push_back(scene.name);
    }
    list.push_back(engine::BuildScene{kEmptyScene, kEmptyScene});
    engine::SceneManager::SetBuildList(list);
    // The game's content loader for the levels; the empty scene has no file and stays empty.
    auto fileLoader = [](engine::Scene target, const engine::BuildScene& entry) {
        if (entry.name == kEmptyScene)
            return true;
        return engine::ObjectFile::LoadSceneContent(target, entry);
    };
    engine::SceneManager::SetContentLoader(fileLoader);
    return !levels.empty();
}

engine::Scene Load(const std::string& name) {
    engine::SceneManager::LoadScene(name);
    engine::SceneRuntime::Get().ProcessSceneRequests();
    return engine::SceneManager::GetSceneByName(name);
}

// Each iteration pairs one load with one raw bake of the same arena, so that the ratio holds on a busy machine.
void BM_LevelLoad(benchmark::State& state, const std::string& level) {
    Load(level);  // the first load parses the files; the game pays that once per run, not per level
    Load(kEmptyScene);
    const engine::NavMeshBuildSettings settings = engine::NavMeshBuildSettings::FromProject();
    std::vector<engine::NavMeshBuildSource> sources;
    std::vector<bench::RawBakeBox> rawBoxes;
    double loadMs = 0;
    double bakeMs = 0;
    for (auto _ : state) {
        // A level loaded for the first time: no bake of it kept from the iteration before.
        engine::NavMeshBakeCache::Clear();
        auto start = std::chrono::steady_clock::now();
        engine::Scene scene = Load(level);
        const auto loaded = std::chrono::steady_clock::now() - start;

        // The raw bake: the same scene's sources, collected and baked straight through Recast.
        sources.clear();
        rawBoxes.clear();
        start = std::chrono::steady_clock::now();
        engine::NavMesh::CollectSources(scene, sources);
        for (const engine::NavMeshBuildSource& s : sources) {
            bench::RawBox box;
            box.center = s.center;
            box.rotation = s.rotation;
            box.size = s.size;
            box.walkable = s.walkable;
            rawBoxes.push_back(bench::BakeBoxOf(box));
        }
        int size = 0;
        unsigned char* data = bench::RawBake(rawBoxes, size, settings.agentRadius, settings.agentHeight);
        const auto raw = std::chrono::steady_clock::now() - start;
        dtFree(data);
        Load(kEmptyScene);
        if (data == nullptr) {
            state.SkipWithError("the level's sources baked no walkable mesh");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(loaded).count());
        loadMs += Milliseconds(loaded);
        bakeMs += Milliseconds(raw);
    }
    const double n = static_cast<double>(state.iterations());
    if (n > 0) {
        figures[level] = Figures{loadMs / n, bakeMs / n};
        state.counters["bake_ms"] = bakeMs / n;
        state.counters["ratio"] = bakeMs > 0 ? loadMs / bakeMs : 0;
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (!SetUpProject())
        return 1;
    for (const std::string& level : levels) {
        benchmark::RegisterBenchmark(("BM_LevelLoad/" + level).c_str(), BM_LevelLoad, level)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const std::string& level : levels) {
        auto it = figures.find(level);
        if (it == figures.end() || it->second.loadMs <= 0 || it->second.bakeMs <= 0)
            continue;
        const Figures& f = it->second;
        std::printf("%s: scene load %.2f ms, raw navigation-mesh bake %.2f ms: ratio %.2fx (goal <= 2x)\n",
                    level.c_str(), f.loadMs, f.bakeMs, f.loadMs / f.bakeMs);
    }
    return 0;
}
