// Publishing a match event on the bus to its three subscribers (the heart display, the score labels and the
// trace, as in a level) against calling the same three handlers directly: nanoseconds per publication, the
// ratio between the two, and heap allocations per publication.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include "bench/CountingAllocator.h"
#include "engine/reactive/CompositeDisposable.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneRuntime.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/KelMessageBus.h"

namespace {

using Scored = EventManager::OnCharacterScored;

long long scoreSum = 0;

// The work of one subscriber, out of line like a handler in another file.
[[gnu::noinline]] void CountScore(const Scored& e) {
    scoreSum += e.Score;
}

double publishNs = 0;
double directNs = 0;
double allocsPerPublish = 0;

engine::Transform* character = nullptr;

void BM_Publish(benchmark::State& state) {
    int score = 0;
    long long before = bench::allocations.load();
    long long publications = 0;
    for (auto _ : state) {
        Scored e;
        e.Character = character;
        e.Score = ++score;
        KelMessageBus::Publish(e);
        ++publications;
    }
    const double perPublish =
        static_cast<double>(bench::allocations.load() - before) / static_cast<double>(publications);
    allocsPerPublish = std::max(allocsPerPublish, perPublish);
    state.counters["allocs/publish"] = perPublish;
}

// The reference: the same three handlers called one after the other, each through a pointer the optimiser
// cannot see through, so that every call stays a real call.
void BM_DirectCalls(benchmark::State& state) {
    int score = 0;
    void (*handlers[3])(const Scored&) = {&CountScore, &CountScore, &CountScore};
    for (auto _ : state) {
        Scored e;
        e.Character = character;
        e.Score = ++score;
        for (auto* handler : handlers) {
            asm volatile("" : "+r"(handler));
            handler(e);
        }
        benchmark::ClobberMemory();
    }
}

// Repeated, and compared by their medians: a few nanoseconds are easily disturbed on a busy machine.
BENCHMARK(BM_Publish)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_DirectCalls)->Repetitions(7)->ReportAggregatesOnly(true);

/// Collects each benchmark's median time per iteration for the ratio printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "median")
                continue;
            if (r.run_name.function_name == "BM_Publish")
                publishNs = r.GetAdjustedRealTime();
            if (r.run_name.function_name == "BM_DirectCalls")
                directNs = r.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    engine::SceneRuntime::Reset();
    engine::Scene scene = engine::SceneManager::CreateScene("Bench");
    character = engine::GameObject::CreateIn(scene, "Player")->GetTransform();
    engine::CompositeDisposable subscribers;
    for (int i = 0; i < 3; ++i)
        subscribers.Add(KelMessageBus::OnEvent<Scored>().Subscribe([](const Scored& e) { CountScore(e); }));

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    subscribers.Dispose();
    std::printf("bus publication to 3 subscribers %.1f ns vs 3 direct calls %.1f ns: ratio %.2fx (goal <= 2x)\n",
                publishNs, directNs, directNs > 0 ? publishNs / directNs : 0.0);
    std::printf("heap allocations per publication (worst repetition): %.2f (goal 0)\n", allocsPerPublish);
    return 0;
}
