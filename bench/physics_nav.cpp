// One frame of physics and navigation work, through our layer and through raw Bullet and Detour calls for the
// same bodies: a physics step (4 substeps) with contact dispatch, a crowd update, one wall ray cast and one
// sphere overlap. Printed per arena with the ratio to the raw figure and the heap allocations per frame.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <btBulletDynamicsCommon.h>

#include "bench/CountingAllocator.h"
#include "bench/RawArena.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavigationStatic.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneRuntime.h"
#include "engine/scene/Systems.h"
#include "engine/scene/Transform.h"

namespace {

using engine::Vector3;
using namespace bench;

// --- our layer -------------------------------------------------------------------------------------------------

struct OurArena {
    ArenaLayout layout;
    std::vector<engine::NavMeshAgent*> agents;
    std::vector<int> legs;
    engine::Collider* hits[64] = {};

    explicit OurArena(const ArenaLayout& s) : layout(s) {
        engine::SceneRuntime::Reset();
        engine::Physics::SetSubsteps(kSubsteps);
        engine::Scene scene = engine::SceneManager::CreateScene("Bench");
        for (const Box& b : Boxes(layout)) {
            engine::GameObject* go = engine::GameObject::CreateIn(scene, b.walkable ? "Floor" : "Wall");
            go->SetLayer(b.walkable ? 0 : kWallLayer);
            go->GetTransform()->SetPosition(b.center);
            auto* box = go->AddComponent<engine::BoxCollider>();
            box->size = b.size;
            box->material.bounciness = 1.0f;
            go->AddComponent<engine::NavigationStatic>()->walkable = b.walkable;
        }
        engine::NavMesh::BakeScene(scene);
        engine::GameObject* player = engine::GameObject::CreateIn(scene, "Player");
        player->GetTransform()->SetPosition(Vector3(0, 0, -layout.half * 0.6f));
        auto* capsule = player->AddComponent<engine::CapsuleCollider>();
        capsule->radius = 0.4f;
        capsule->height = 1.8f;
        capsule->center = Vector3(0, 0.9f, 0);
        player->AddComponent<engine::Rigidbody>()->constraints = engine::RigidbodyConstraints::FreezeRotation;
        for (int i = 0; i < layout.agents; ++i) {
            engine::GameObject* go = engine::GameObject::CreateIn(scene, "Enemy");
            go->GetTransform()->SetPosition(AgentStart(layout, i));
            auto* c = go->AddComponent<engine::CapsuleCollider>();
            c->radius = 0.4f;
            c->height = 1.8f;
            c->center = Vector3(0, 0.9f, 0);
            agents.push_back(go->AddComponent<engine::NavMeshAgent>());
            agents.back()->SetDestination(AgentGoal(layout, i, 0));
            legs.push_back(0);
        }
        for (int i = 0; i < layout.balls; ++i) {
            engine::GameObject* go = engine::GameObject::CreateIn(scene, "Ball");
            go->SetLayer(kBallLayer);
            go->GetTransform()->SetPosition(BallStart(layout, i));
            auto* s = go->AddComponent<engine::SphereCollider>();
            s->radius = 0.25f;
            s->material.bounciness = 1.0f;
            s->material.dynamicFriction = s->material.staticFriction = 0.0f;
            auto* body = go->AddComponent<engine::Rigidbody>();
            body->SetVelocity(BallVelocity(i));
        }
        for (int i = 0; i < 50; ++i)
            Frame();  // settle and grow every buffer
    }

    void Frame() {
        engine::Systems::Run(engine::SystemPhase::PhysicsSimulate);
        for (std::size_t i = 0; i < agents.size(); ++i) {
            if (agents[i]->RemainingDistance() < 1.0f)
                agents[i]->SetDestination(AgentGoalFor(i, ++legs[i]));
        }
        engine::Systems::Run(engine::SystemPhase::Navigation);
        engine::RaycastHit hit;
        benchmark::DoNotOptimize(
            engine::Physics::Raycast(Vector3(0, 1, 0), Vector3(1, 0, 0.3f), hit, 100.0f, 1 << kWallLayer));
        benchmark::DoNotOptimize(
            engine::Physics::OverlapSphereNonAlloc(Vector3(1, 0.5f, 1), 3.0f, hits, 64, 1 << kBallLayer));
    }

    Vector3 AgentGoalFor(std::size_t i, int leg) const { return AgentGoal(layout, static_cast<int>(i), leg); }
};

// --- benchmarks ------------------------------------------------------------------------------------------------

const ArenaLayout kStandard = kStandardArena;
const ArenaLayout kScale{100.0f, 256, 512, false};

std::map<std::string, double> gAllocPerFrame;

template <class Arena>
void RunFrames(benchmark::State& state, const ArenaLayout& layout, const char* name) {
    Arena arena(layout);
    const long long before = bench::allocations.load();
    long long frames = 0;
    for (auto _ : state) {
        arena.Frame();
        ++frames;
    }
    const double perFrame = frames > 0 ? static_cast<double>(bench::allocations.load() - before) / frames : 0.0;
    state.counters["allocs/frame"] = perFrame;
    gAllocPerFrame[name] = perFrame;
}

void BM_StandardOurs(benchmark::State& s) {
    RunFrames<OurArena>(s, kStandard, "BM_StandardOurs");
}
void BM_StandardRaw(benchmark::State& s) {
    RunFrames<RawArena>(s, kStandard, "BM_StandardRaw");
}
void BM_ScaleOurs(benchmark::State& s) {
    RunFrames<OurArena>(s, kScale, "BM_ScaleOurs");
}
void BM_ScaleRaw(benchmark::State& s) {
    RunFrames<RawArena>(s, kScale, "BM_ScaleRaw");
}

// The navigation mesh bake of the standard arena, straight through Recast and Detour's data builder.
void BM_StandardBakeRaw(benchmark::State& state) {
    std::vector<engine::NavMeshBuildSource> sources;
    for (const Box& b : Boxes(kStandard))
        sources.push_back({b.center, engine::Quaternion::Identity(), b.size, b.walkable});
    for (auto _ : state) {
        int size = 0;
        const char* error = nullptr;
        unsigned char* data = engine::NavMeshBuilder::Build(sources, engine::NavMeshBuildSettings{}, size, error);
        benchmark::DoNotOptimize(data);
        dtFree(data);
    }
}

BENCHMARK(BM_StandardOurs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StandardRaw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScaleOurs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScaleRaw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StandardBakeRaw)->Unit(benchmark::kMillisecond);

/// Keeps each benchmark's time per iteration for the ratios printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            times[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto ratio = [&](const char* ours, const char* raw, const char* label) {
        auto o = reporter.times.find(ours);
        auto r = reporter.times.find(raw);
        if (o == reporter.times.end() || r == reporter.times.end() || r->second <= 0)
            return;
        std::printf(
            "%s: ours %.1f us, raw %.1f us, ratio %.2fx (goal <= 1.30x); heap allocations per frame %.2f "
            "(goal 0)\n",
            label, o->second, r->second, o->second / r->second, gAllocPerFrame[ours]);
    };
    ratio("BM_StandardOurs", "BM_StandardRaw", "standard arena frame");
    ratio("BM_ScaleOurs", "BM_ScaleRaw", "scale arena frame");
    if (auto b = reporter.times.find("BM_StandardBakeRaw"); b != reporter.times.end())
        std::printf("standard arena navigation mesh bake (raw Recast + Detour data): %.2f ms\n", b->second);
    benchmark::Shutdown();
    return 0;
}
