// KelMeshGenerator::Generate on a polyline of 1,000 points: time per call and per point, heap allocations per call,
// for a zigzag (every point starts a slab, the most work) and a slow curve (few long slabs).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/CountingAllocator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneRuntime.h"
#include "game/kit/mesh/KelMeshGenerator.h"

namespace {

constexpr int kPoints = 1000;

// Filled from two sides: RunGenerate writes the allocation and slab figures, MeshReporter writes
// the time, and main prints them once the benchmarks have run. A benchmark left out by a filter
// keeps its zeros.
struct Figures {
    double usPerCall = 0;
    double allocationsPerCall = 0;
    double slabs = 0;
};
Figures gZigzag;
Figures gCurve;

// y alternates between 0 and 0.4 while x advances by 0.05, so the line changes direction at each
// inner point.
std::vector<engine::Vector2> Zigzag() {
    std::vector<engine::Vector2> points;
    for (int i = 0; i < kPoints; ++i)
        points.emplace_back(static_cast<float>(i) * 0.05f, (i % 2) * 0.4f);
    return points;
}

// t runs from 0 to 0.999, giving less than half a period of the sine over a width of about 20, so
// neighbouring segments are almost parallel.
std::vector<engine::Vector2> SlowCurve() {
    std::vector<engine::Vector2> points;
    for (int i = 0; i < kPoints; ++i) {
        float t = static_cast<float>(i) / kPoints;
        points.emplace_back(t * 20.0f, std::sin(t * 3.0f) * 2.0f);
    }
    return points;
}

// The library may call this several times with growing iteration counts; each call overwrites
// `out`, so the last one stands.
void RunGenerate(benchmark::State& state, const std::vector<engine::Vector2>& points, Figures& out) {
    engine::SceneRuntime::Reset();
    auto* generator = engine::GameObject::Create("Line")->AddComponent<KelMeshGenerator>();
    std::size_t vertices = 0;
    // The listener holds a reference to a local, so it must not fire after this function returns.
    generator->OnMeshGenerated().Add(
        [&vertices](KelMeshGeneratorMeshData& data) { vertices = data.Mesh()->vertices.size(); });
    generator->Generate(points);  // the first call sizes the generator's own run list
    // Read after the warm-up call, so that call's allocations stay out of the average.
    const long long before = bench::allocations.load(std::memory_order_relaxed);
    for (auto _ : state) {
        generator->Generate(points);
        benchmark::DoNotOptimize(vertices);
    }
    const long long allocations = bench::allocations.load(std::memory_order_relaxed) - before;
    out.allocationsPerCall = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    // Whole-number division of the last mesh's vertex count by the vertices of one block.
    out.slabs = static_cast<double>(vertices / KelMeshGenerator::kBlockVertices);
    state.counters["allocations_per_call"] = out.allocationsPerCall;
    state.counters["slabs"] = out.slabs;
    // Points per second, inverted to time per point: 20 us a call is 5e7 points per second, hence
    // 2e-8 s, or 20 ns.
    state.counters["ns_per_point"] = benchmark::Counter(static_cast<double>(state.iterations()) * kPoints,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    engine::SceneRuntime::Reset();
}

void BM_GenerateZigzag(benchmark::State& state) {
    RunGenerate(state, Zigzag(), gZigzag);
}
void BM_GenerateSlowCurve(benchmark::State& state) {
    RunGenerate(state, SlowCurve(), gCurve);
}

BENCHMARK(BM_GenerateZigzag)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GenerateSlowCurve)->Unit(benchmark::kMicrosecond);

class MeshReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // The adjusted time is in the run's own unit, so it is brought to microseconds: 25000
            // ns and 0.025 ms both become 25.
            double us = run.GetAdjustedRealTime();
            if (run.time_unit == benchmark::kNanosecond)
                us /= 1e3;
            else if (run.time_unit == benchmark::kMillisecond)
                us *= 1e3;
            if (run.benchmark_name().find("Zigzag") != std::string::npos)
                gZigzag.usPerCall = us;
            else if (run.benchmark_name().find("SlowCurve") != std::string::npos)
                gCurve.usPerCall = us;
        }
        // Keeps the usual console table beside the captured times.
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    MeshReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf(
        "mesh generator, %d points: zigzag %.0f slabs %.1f us/call %.1f allocations/call; "
        "slow curve %.0f slabs %.1f us/call %.1f allocations/call\n",
        kPoints, gZigzag.slabs, gZigzag.usPerCall, gZigzag.allocationsPerCall, gCurve.slabs, gCurve.usPerCall,
        gCurve.allocationsPerCall);
    return 0;
}
