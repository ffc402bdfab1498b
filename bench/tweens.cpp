// The tween update of 1,000 running tweens per frame: time per tween and heap allocations per frame.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include "bench/CountingAllocator.h"
#include "engine/scene/SceneRuntime.h"
#include "engine/scene/Systems.h"
#include "engine/tween/Tweens.h"

namespace {

// The tween count is also the divisor in TweenReporter, so both per-tween figures follow it when
// it changes.
constexpr int kTweens = 1000;

double gNsPerTween = 0;
double gAllocationsPerFrame = 0;

// The library may call this function several times with growing iteration counts. Each call
// therefore starts and ends with a reset, and the globals keep the figures of the last call.
void BM_TweenFrame(benchmark::State& state) {
    engine::SceneRuntime::Reset();
    // The getters and setters below keep raw pointers into this buffer, so it is sized once here
    // and must not grow while the tweens exist.
    std::vector<float> values(kTweens, 0.0f);
    for (int i = 0; i < kTweens; ++i) {
        float* v = &values[i];
        engine::Tween t = engine::Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f + i, 2.0f);
        // Endless yoyo loops with mixed eases, so the tweens keep running however long the benchmark takes.
        t.SetLoops(-1, engine::LoopType::Yoyo).SetEase(static_cast<engine::Ease>(i % 31));
    }
    // No frame loop runs here to advance the clock, so the frame step is set by hand.
    engine::SceneRuntime::Get().clock.scaledDelta = 1.0 / 60.0;
    engine::SceneRuntime::Get().clock.unscaledDelta = 1.0 / 60.0;
    engine::Systems::Run(engine::SystemPhase::AfterUpdate);  // start-up of every tween happens here
    // Counted only after the warm-up run, so allocations made while creating and starting the
    // tweens stay out of the per-frame figure.
    const long long before = bench::allocations.load(std::memory_order_relaxed);
    for (auto _ : state) {
        engine::Systems::Run(engine::SystemPhase::AfterUpdate);
        benchmark::DoNotOptimize(values.data());
    }
    const long long allocations = bench::allocations.load(std::memory_order_relaxed) - before;
    gAllocationsPerFrame = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["allocations_per_frame"] = gAllocationsPerFrame;
    state.counters["tweens"] = engine::Tweens::ActiveCount();
    // Rate and invert together give elapsed seconds divided by tween updates: 1,000 iterations in
    // 0.01 s are 1,000,000 updates, so 1e-8 s each.
    state.counters["ns_per_tween"] = benchmark::Counter(static_cast<double>(state.iterations()) * kTweens,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    engine::SceneRuntime::Reset();
}

BENCHMARK(BM_TweenFrame);

class TweenReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.benchmark_name().find("BM_TweenFrame") == std::string::npos)
                continue;
            double ns = run.GetAdjustedRealTime();
            // The adjusted time comes in the run's own unit, so it is brought to nanoseconds
            // first: 50 microseconds become 50,000 ns, or 50 ns for each of 1,000 tweens.
            if (run.time_unit == benchmark::kMicrosecond)
                ns *= 1e3;
            else if (run.time_unit == benchmark::kMillisecond)
                ns *= 1e6;
            gNsPerTween = ns / kTweens;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    TweenReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf("tweens: %d running, ns_per_tween_update=%.1f, allocations_per_frame=%.3f (goal 0)\n", kTweens,
                gNsPerTween, gAllocationsPerFrame);
    return 0;
}
