// Publishing through the message broker against calling the same handlers directly.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <new>

#include "bench/CountingAllocator.h"
#include "engine/reactive/CompositeDisposable.h"
#include "engine/reactive/MessageBroker.h"

namespace {

struct CharacterScored {
    int character = 0;
    int score = 0;
};

// Three handlers of the kind the game subscribes: each reads the event and updates a little state.
struct Listeners {
    // Needs the wide type: in MeasurePaired the score climbs to 2 x 20000 x 200 = 8,000,000, and
    // the sum of all scores up to that is about 3.2e13.
    long long total = 0;
    int lastScore = 0;
    int hits = 0;
    // The three handlers capture this, so a copied or moved Listeners would hold handlers that
    // still update the original object.
    std::function<void(const CharacterScored&)> hearts = [this](const CharacterScored& e) { total += e.score; };
    std::function<void(const CharacterScored&)> labels = [this](const CharacterScored& e) { lastScore = e.score; };
    std::function<void(const CharacterScored&)> analytics = [this](const CharacterScored& e) {
        hits += e.character >= 0 ? 1 : 0;
    };
};

// Filled while the benchmarks run and read by main at the end. A time still at 0 means that its
// benchmark did not run.
double gDirectNs = 0;
double gBrokerNs = 0;
double gBrokerAllocations = 0;

// The baseline calls the same std::function objects that the broker side subscribes, so the
// indirect call is part of both figures.
void BM_DirectCalls(benchmark::State& state) {
    Listeners l;
    CharacterScored e{1, 0};
    for (auto _ : state) {
        ++e.score;
        l.hearts(e);
        l.labels(e);
        l.analytics(e);
        benchmark::DoNotOptimize(l.total);
    }
    benchmark::DoNotOptimize(l.lastScore);
    benchmark::DoNotOptimize(l.hits);
    // The rate is iterations per second and the inversion makes it seconds per iteration:
    // 1,000,000 iterations in 0.005 s give 5e-9, that is 5 ns.
    state.counters["ns_per_publication"] = benchmark::Counter(
        static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_BrokerPublish(benchmark::State& state) {
    Listeners l;
    engine::MessageBroker& broker = engine::MessageBroker::Default();
    engine::CompositeDisposable subs;
    subs.Add(broker.Receive<CharacterScored>().Subscribe(l.hearts));
    subs.Add(broker.Receive<CharacterScored>().Subscribe(l.labels));
    subs.Add(broker.Receive<CharacterScored>().Subscribe(l.analytics));
    CharacterScored e{1, 0};
    broker.Publish(e);  // the channel exists from here on
    // Read after the first publication, so that whatever subscribing and first use allocate stays
    // out of the count.
    const long long before = bench::allocations.load(std::memory_order_relaxed);
    for (auto _ : state) {
        ++e.score;
        broker.Publish(e);
        benchmark::DoNotOptimize(l.total);
    }
    const long long allocations = bench::allocations.load(std::memory_order_relaxed) - before;
    benchmark::DoNotOptimize(l.lastScore);
    benchmark::DoNotOptimize(l.hits);
    // The library may call this function several times with growing iteration counts; each call
    // overwrites the figure, so the last one is printed. Three allocations in 1000 iterations
    // would give 0.003.
    gBrokerAllocations = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["allocations_per_publication"] = gBrokerAllocations;
    state.counters["ns_per_publication"] = benchmark::Counter(
        static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // The handlers point into l, so the subscriptions must end before it goes. A later call must
    // also find only its own three handlers on the broker, or it would time more work than the
    // baseline.
    subs.Dispose();
}

BENCHMARK(BM_DirectCalls);
BENCHMARK(BM_BrokerPublish);

// Alternates batches of direct calls and of publications and keeps the fastest batch of each, so that load
// from other processes on the machine hits both sides alike.
struct Paired {
    double directNs = 0;
    double brokerNs = 0;
};
// Both sides update the same Listeners and the same event, so they differ only in how the handlers
// are reached.
Paired MeasurePaired() {
    constexpr int kBatch = 20000;
    constexpr int kRounds = 200;
    Listeners l;
    engine::MessageBroker& broker = engine::MessageBroker::Default();
    engine::CompositeDisposable subs;
    subs.Add(broker.Receive<CharacterScored>().Subscribe(l.hearts));
    subs.Add(broker.Receive<CharacterScored>().Subscribe(l.labels));
    subs.Add(broker.Receive<CharacterScored>().Subscribe(l.analytics));
    CharacterScored e{1, 0};
    using Clock = std::chrono::steady_clock;
    // Larger than any real batch time, so the first round always replaces it.
    double bestDirect = 1e30;
    double bestBroker = 1e30;
    for (int round = 0; round < kRounds; ++round) {
        Clock::time_point t0 = Clock::now();
        for (int i = 0; i < kBatch; ++i) {
            ++e.score;
            l.hearts(e);
            l.labels(e);
            l.analytics(e);
            benchmark::DoNotOptimize(l.total);
        }
        // Ends the direct batch and starts the broker batch, leaving no gap between the two.
        Clock::time_point t1 = Clock::now();
        for (int i = 0; i < kBatch; ++i) {
            ++e.score;
            broker.Publish(e);
            benchmark::DoNotOptimize(l.total);
        }
        Clock::time_point t2 = Clock::now();
        // Timing a whole batch spreads the cost of reading the clock over 20000 events: 400,000 ns
        // for a batch counts as 20 ns per event. The minimum then drops rounds that were
        // disturbed.
        bestDirect = std::min(bestDirect, std::chrono::duration<double, std::nano>(t1 - t0).count() / kBatch);
        bestBroker = std::min(bestBroker, std::chrono::duration<double, std::nano>(t2 - t1).count() / kBatch);
    }
    subs.Dispose();
    return {bestDirect, bestBroker};
}

// Keeps the per-iteration real time of each run so that the ratio can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // The adjusted time is per iteration but in the run's own unit, so 2.5 us becomes 2.5
            // x 1e3 = 2500 ns.
            const double ns = run.GetAdjustedRealTime() * ToNanoseconds(run.time_unit);
            // Matches part of the name, since the library can append suffixes to it. If several
            // runs match, the last one stays.
            if (run.benchmark_name().find("BM_DirectCalls") != std::string::npos)
                gDirectNs = ns;
            else if (run.benchmark_name().find("BM_BrokerPublish") != std::string::npos)
                gBrokerNs = ns;
        }
        // The base class still prints the usual table; without this call the results would not
        // appear on the console.
        ConsoleReporter::ReportRuns(runs);
    }

private:
    static double ToNanoseconds(benchmark::TimeUnit unit) {
        switch (unit) {
            case benchmark::kSecond:
                return 1e9;
            case benchmark::kMillisecond:
                return 1e6;
            case benchmark::kMicrosecond:
                return 1e3;
            // Nanoseconds land here and need no scaling.
            default:
                return 1.0;
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // A command-line filter can leave out either benchmark; its time is then 0 and the ratio would
    // mean nothing or divide by zero.
    if (gDirectNs > 0 && gBrokerNs > 0) {
        std::printf("broker (benchmark runs): direct=%.2f ns, broker=%.2f ns, ratio=%.2f\n", gDirectNs, gBrokerNs,
                    gBrokerNs / gDirectNs);
    }
    // Runs after the library has finished and whatever the filter selected. It measures time only;
    // the allocation figure printed with it comes from BM_BrokerPublish.
    const Paired paired = MeasurePaired();
    std::printf(
        "broker: 3 subscribers, best of paired batches: direct=%.2f ns, broker=%.2f ns, ratio=%.2f "
        "(goal <= 2.00), allocations_per_publication=%.3f (goal 0)\n",
        paired.directNs, paired.brokerNs, paired.brokerNs / paired.directNs, gBrokerAllocations);
    return 0;
}
