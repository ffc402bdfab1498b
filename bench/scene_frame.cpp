// A frame of a scene of 1,000 objects with 3 components each (the transform, one component with a frame hook,
// one without): nanoseconds per frame, heap allocations per frame, and the cost of dispatching the frame hook
// against calling a virtual method over a vector of the same components.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include "bench/CountingAllocator.h"
#include "engine/app/FrameLoop.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneRuntime.h"

namespace {

class Spinner : public engine::Component {
    ENGINE_TYPE(Spinner, engine::Component)
public:
    float angle = 0;
    /// The same work as the frame hook, callable directly for the reference loop. Kept out of line like any
    /// hook of a component from another file, so the reference pays for a real call too.
    [[gnu::noinline]] virtual void Tick() { angle += 0.5f; }

protected:
    void Update() override { angle += 0.5f; }
};

class Marker : public engine::Component {
    ENGINE_TYPE(Marker, engine::Component)
};

constexpr int kObjects = 1000;

std::vector<Spinner*> BuildScene() {
    engine::SceneRuntime::Reset();
    engine::Scene scene = engine::SceneManager::CreateScene("Bench");
    std::vector<Spinner*> spinners;
    for (int i = 0; i < kObjects; ++i) {
        engine::GameObject* go = engine::GameObject::CreateIn(scene, "Object");
        spinners.push_back(go->AddComponent<Spinner>());
        go->AddComponent<Marker>();
    }
    engine::FrameLoop::RunFrames(2);  // starts done, lists settled
    return spinners;
}

double frameNs = 0;
double dispatchNs = 0;
double directNs = 0;
double allocsPerFrame = 0;

// One scene for all three measurements, so that they walk the same components in the same memory.
std::vector<Spinner*> scene;

void BM_Frame(benchmark::State& state) {
    long long before = bench::allocations.load();
    long long frames = 0;
    for (auto _ : state) {
        engine::FrameLoop::RunFrame(1.0 / 60.0);
        ++frames;
    }
    allocsPerFrame = static_cast<double>(bench::allocations.load() - before) / static_cast<double>(frames);
    state.counters["allocs/frame"] = allocsPerFrame;
}

void BM_DispatchFrameHook(benchmark::State& state) {
    for (auto _ : state) {
        engine::SceneRuntime::Get().RunHook(engine::HookPhase::Update);
    }
}

// The reference: one virtual call per component, each pointer hidden from the optimiser so that the call stays
// an indirect call (this file holds the only override, which it could otherwise inline).
__attribute__((noinline)) void CallAll(const std::vector<Spinner*>& spinners) {
    for (Spinner* s : spinners) {
        Spinner* hidden = s;
        asm volatile("" : "+r"(hidden));
        hidden->Tick();
    }
}

void BM_DirectVirtualCalls(benchmark::State& state) {
    for (auto _ : state) {
        CallAll(scene);
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_DispatchFrameHook);
BENCHMARK(BM_DirectVirtualCalls);
BENCHMARK(BM_Frame);

/// Collects each benchmark's time per iteration for the ratio printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            double ns = r.GetAdjustedRealTime();
            if (r.benchmark_name() == "BM_Frame")
                frameNs = ns;
            if (r.benchmark_name() == "BM_DispatchFrameHook")
                dispatchNs = ns;
            if (r.benchmark_name() == "BM_DirectVirtualCalls")
                directNs = ns;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

ENGINE_REGISTER(Spinner, "bench") {}
ENGINE_REGISTER(Marker, "bench") {}

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    scene = BuildScene();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf("scene frame (1000 objects x 3 components): %.0f ns/frame, %.2f heap allocations/frame\n", frameNs,
                allocsPerFrame);
    std::printf("frame-hook dispatch %.0f ns vs direct virtual calls %.0f ns: ratio %.2fx (goal <= 2x)\n", dispatchNs,
                directNs, directNs > 0 ? dispatchNs / directNs : 0.0);
    return 0;
}
