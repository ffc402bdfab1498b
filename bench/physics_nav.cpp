// One frame of physics and navigation work, through our layer and through raw Bullet and Detour calls for the
// same bodies: a physics step with contact dispatch (the raw side takes as many substeps as our planner chose
// for the same frame), a crowd update, one wall ray cast and one sphere overlap. The two sides run frame for
// frame in one loop, so both halves of a ratio see the same machine load. Printed for the standard arena and a
// sweep of agent counts, with the ratio to the raw figure and the heap allocations per frame (malloc counted).
// Each arena also counts the balls that escape it through a wall or the floor (a ball bounced over a wall's top is
// counted apart): ours with the planner's substeps, the raw side with the same substeps, and a third, untimed raw
// arena that takes one substep per step, to show what the planner's extra substeps buy. The sweep plays a fixed
// number of frames per agent count, so the counts compare.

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
#include "bench/RawBake.h"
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

// The most substeps our planner may take per step, as in the game.
constexpr int kSubsteps = 4;

// --- our layer -------------------------------------------------------------------------------------------------

struct OurArena {
    ArenaLayout layout;
    std::vector<engine::NavMeshAgent*> agents;
    std::vector<int> legs;
    std::vector<engine::Transform*> balls;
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
            balls.push_back(go->GetTransform());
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

/// Both sides of one arena, frame for frame: our frame first, then the raw frame with the substeps ours took.
struct PairFigures {
    double oursSeconds = 0, rawSeconds = 0;
    long long frames = 0, substeps = 0, oursAllocations = 0, rawAllocations = 0;
    struct Escapes {
        int through = 0, over = 0;
    };
    Escapes oursEscaped, rawEscaped, plainEscaped;
};

// The arenas' walls are 0.5 thick and 2 high, on a floor whose top is at 0.
constexpr float kWallThickness = 0.5f;
constexpr float kWallTop = 2.0f;

/// Marks the balls found out of the arena: past a wall's outer face or below the floor. A ball is counted once,
/// as gone through (a wall below its top, or the floor) or over (above the wall's top when first found out; a
/// frame moves a thrown ball about half a unit, so it is found near where it crossed).
class EscapeCount {
public:
    template <class PositionOf>
    void Update(const ArenaLayout& a, std::size_t balls, PositionOf positionOf) {
        escaped.resize(balls, false);
        const float edge = a.half + kWallThickness;
        for (std::size_t i = 0; i < balls; ++i) {
            if (escaped[i])
                continue;
            const Vector3 p = positionOf(i);
            const bool pastWall = std::fabs(p.x) > edge || std::fabs(p.z) > edge;
            if (!pastWall && p.y >= -0.5f)
                continue;
            escaped[i] = true;
            if (pastWall && p.y > kWallTop)
                ++figures.over;
            else
                ++figures.through;
        }
    }
    PairFigures::Escapes Figures() const { return figures; }

private:
    std::vector<bool> escaped;
    PairFigures::Escapes figures;
};

Vector3 PositionOf(const btRigidBody& body) {
    const btVector3& o = body.getWorldTransform().getOrigin();
    return Vector3(o.x(), o.y(), o.z());
}

std::map<std::string, PairFigures> gFigures;
std::vector<std::string> gOrder;

double Since(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

void RunPair(benchmark::State& state, const ArenaLayout& layout, const std::string& name) {
    PairFigures f;
    {
        OurArena ours(layout);
        RawArena raw(layout);
        RawArena plain(layout, 1);
        EscapeCount oursEscapes, rawEscapes, plainEscapes;
        for (auto _ : state) {
            const long long substepsBefore = engine::Physics::SubstepsTaken();
            long long allocationsBefore = bench::allocations.load(std::memory_order_relaxed);
            auto start = std::chrono::steady_clock::now();
            ours.Frame();
            const double oursSeconds = Since(start);
            f.oursAllocations += bench::allocations.load(std::memory_order_relaxed) - allocationsBefore;
            const int substeps = static_cast<int>(engine::Physics::SubstepsTaken() - substepsBefore);
            allocationsBefore = bench::allocations.load(std::memory_order_relaxed);
            start = std::chrono::steady_clock::now();
            raw.Frame(substeps);
            const double rawSeconds = Since(start);
            f.rawAllocations += bench::allocations.load(std::memory_order_relaxed) - allocationsBefore;
            state.SetIterationTime(oursSeconds);
            f.oursSeconds += oursSeconds;
            f.rawSeconds += rawSeconds;
            f.substeps += substeps;
            ++f.frames;
            plain.Frame(1);
            oursEscapes.Update(layout, ours.balls.size(), [&](std::size_t i) { return ours.balls[i]->Position(); });
            rawEscapes.Update(layout, raw.balls.size(), [&](std::size_t i) { return PositionOf(*raw.balls[i]); });
            plainEscapes.Update(layout, plain.balls.size(), [&](std::size_t i) { return PositionOf(*plain.balls[i]); });
        }
        f.oursEscaped = oursEscapes.Figures();
        f.rawEscaped = rawEscapes.Figures();
        f.plainEscaped = plainEscapes.Figures();
    }
    if (f.frames == 0)
        return;
    const double n = static_cast<double>(f.frames);
    state.counters["raw_us"] = f.rawSeconds / n * 1e6;
    state.counters["ratio"] = f.rawSeconds > 0 ? f.oursSeconds / f.rawSeconds : 0;
    state.counters["substeps"] = static_cast<double>(f.substeps) / n;
    state.counters["through"] = f.oursEscaped.through;
    state.counters["through_raw_1"] = f.plainEscaped.through;
    if (gFigures.find(name) == gFigures.end())
        gOrder.push_back(name);
    gFigures[name] = f;
}

// The navigation mesh bake of the standard arena: our bake against one written straight on Recast.
void BM_StandardBake(benchmark::State& state, bool raw) {
    std::vector<engine::NavMeshBuildSource> sources;
    std::vector<bench::RawBakeBox> rawBoxes;
    for (const Box& b : Boxes(kStandardArena)) {
        sources.push_back({b.center, engine::Quaternion::Identity(), b.size, b.walkable});
        bench::RawBox r;
        r.center = b.center;
        r.size = b.size;
        r.walkable = b.walkable;
        rawBoxes.push_back(bench::BakeBoxOf(r));
    }
    for (auto _ : state) {
        int size = 0;
        const char* error = nullptr;
        unsigned char* data = raw ? bench::RawBake(rawBoxes, size)
                                  : engine::NavMeshBuilder::Build(sources, engine::NavMeshBuildSettings{}, size, error);
        benchmark::DoNotOptimize(data);
        dtFree(data);
    }
}

// The agent counts of the scale sweep: a 200 x 200 floor, N agents and 2N balls.
constexpr int kScaleAgents[] = {16, 32, 64, 128, 256, 512};
// Frames played at every agent count (12 s of play), so the escape counts compare across the sweep.
constexpr int kScaleFrames = 600;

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
    engine::Physics::SetSubsteps(kSubsteps);
    benchmark::RegisterBenchmark("BM_StandardArena",
                                 [](benchmark::State& s) { RunPair(s, kStandardArena, "standard arena"); })
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    for (int n : kScaleAgents) {
        const std::string name = "scale N=" + std::to_string(n);
        benchmark::RegisterBenchmark(("BM_Scale/" + std::to_string(n)).c_str(),
                                     [n, name](benchmark::State& s) {
                                         RunPair(s, ArenaLayout{100.0f, n, 2 * n, false}, name);
                                     })
            ->Iterations(kScaleFrames)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::RegisterBenchmark("BM_StandardBakeOurs", [](benchmark::State& s) {
        BM_StandardBake(s, false);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_StandardBakeRaw", [](benchmark::State& s) {
        BM_StandardBake(s, true);
    })->Unit(benchmark::kMillisecond);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("frames side by side, the raw side taking the substeps ours planned%s:\n",
                bench::kCountsMalloc ? "" : " (allocations: operator new only under sanitizers)");
    for (const std::string& name : gOrder) {
        const PairFigures& f = gFigures[name];
        const double n = static_cast<double>(f.frames);
        std::printf(
            "%s: ours %.1f us, raw %.1f us, ratio %.2fx (goal <= 1.30x) at %.2f substeps per step; heap "
            "allocations per frame ours %.3f (goal 0), raw %.3f; balls through a wall or the floor (over a wall) in "
            "%lld frames: ours %d (%d), raw at the same substeps %d (%d), raw at one substep per step %d (%d)\n",
            name.c_str(), f.oursSeconds / n * 1e6, f.rawSeconds / n * 1e6, f.oursSeconds / f.rawSeconds,
            static_cast<double>(f.substeps) / n, static_cast<double>(f.oursAllocations) / n,
            static_cast<double>(f.rawAllocations) / n, f.frames, f.oursEscaped.through, f.oursEscaped.over,
            f.rawEscaped.through, f.rawEscaped.over, f.plainEscaped.through, f.plainEscaped.over);
    }
    auto o = reporter.times.find("BM_StandardBakeOurs");
    auto r = reporter.times.find("BM_StandardBakeRaw");
    if (o != reporter.times.end() && r != reporter.times.end() && r->second > 0) {
        std::printf(
            "standard arena navigation mesh bake: ours %.2f ms, raw Recast %.2f ms, ratio %.2fx (goal <= "
            "1.10x)\n",
            o->second, r->second, o->second / r->second);
    }
    benchmark::Shutdown();
    return 0;
}
