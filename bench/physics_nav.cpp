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

constexpr float kStep = 0.02f;
constexpr int kSubsteps = 4;
constexpr int kBallLayer = 9;
constexpr int kWallLayer = 10;

/// The bodies of one arena, described once and built both ways.
struct ArenaLayout {
    float half = 10.0f;  // inner half size
    int agents = 4;
    int balls = 6;
    bool innerWalls = true;
};

struct Box {
    Vector3 center, size;
    bool walkable;
};

std::vector<Box> Boxes(const ArenaLayout& a) {
    const float h = a.half, t = 0.5f;
    std::vector<Box> boxes = {
        {Vector3(0, -0.5f, 0), Vector3(2 * h + 2, 1, 2 * h + 2), true},
        {Vector3(h + t / 2, 1, 0), Vector3(t, 2, 2 * h + 2 * t), false},
        {Vector3(-h - t / 2, 1, 0), Vector3(t, 2, 2 * h + 2 * t), false},
        {Vector3(0, 1, h + t / 2), Vector3(2 * h + 2 * t, 2, t), false},
        {Vector3(0, 1, -h - t / 2), Vector3(2 * h + 2 * t, 2, t), false},
    };
    if (a.innerWalls) {
        boxes.push_back({Vector3(-h * 0.4f, 1, 0), Vector3(t, 2, h * 0.6f), false});
        boxes.push_back({Vector3(h * 0.4f, 1, 0), Vector3(t, 2, h * 0.6f), false});
    }
    return boxes;
}

Vector3 AgentStart(const ArenaLayout& a, int i) {
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(a.agents))));
    const float span = a.half * 1.6f;
    return Vector3(-a.half * 0.8f + span * (static_cast<float>(i % side) + 0.5f) / static_cast<float>(side), 0,
                   -a.half * 0.8f + span * (static_cast<float>(i / side) + 0.5f) / static_cast<float>(side));
}

Vector3 AgentGoal(const ArenaLayout& a, int i, int leg) {
    const Vector3 s = AgentStart(a, i);
    return leg % 2 == 0 ? Vector3(-s.x, 0, -s.z) : s;
}

Vector3 BallStart(const ArenaLayout& a, int i) {
    const float f = static_cast<float>(i) * 2.399963f;  // golden angle spiral
    const float r = a.half * 0.85f * std::sqrt((static_cast<float>(i) + 0.5f) / static_cast<float>(a.balls));
    return Vector3(r * std::cos(f), 0.25f, r * std::sin(f));
}

Vector3 BallVelocity(int i) {
    const float f = static_cast<float>(i) * 1.7f;
    return Vector3(std::cos(f), 0, std::sin(f)) * 30.0f;
}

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

// --- raw Bullet and Detour -------------------------------------------------------------------------------------

struct RawArena {
    ArenaLayout layout;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<btCollisionObject*> enemies;
    std::vector<std::pair<const void*, const void*>> pairs, previous, fresh;
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtCrowd* crowd = nullptr;
    std::vector<int> legs;

    explicit RawArena(const ArenaLayout& s) : layout(s) {
        world.setGravity(btVector3(0, -9.81f, 0));
        // The same solver and box-update settings our layer uses, so the comparison is about the layer itself.
        world.getSolverInfo().m_splitImpulsePenetrationThreshold = 0.0f;
        world.setForceUpdateAllAabbs(false);
        std::vector<engine::NavMeshBuildSource> sources;
        for (const Box& b : Boxes(layout)) {
            auto shape = std::make_unique<btBoxShape>(btVector3(b.size.x, b.size.y, b.size.z) * 0.5f);
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(shape.get());
            o->setWorldTransform(
                btTransform(btQuaternion::getIdentity(), btVector3(b.center.x, b.center.y, b.center.z)));
            o->setRestitution(1.0f);
            world.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                                     btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
            shapes.push_back(std::move(shape));
            objects.push_back(std::move(o));
            sources.push_back({b.center, engine::Quaternion::Identity(), b.size, b.walkable});
        }
        auto player = std::make_unique<btCapsuleShape>(0.4f, 1.0f);
        AddBody(player.get(), 1.0f, btVector3(0, 0.9f, -layout.half * 0.6f), btVector3(0, 0, 0), 0.0f, true);
        shapes.push_back(std::move(player));
        auto enemyShape = std::make_unique<btCapsuleShape>(0.4f, 1.0f);
        for (int i = 0; i < layout.agents; ++i) {
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(enemyShape.get());
            const Vector3 p = AgentStart(layout, i);
            o->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, 0.9f, p.z)));
            o->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
            o->setActivationState(DISABLE_DEACTIVATION);
            world.addCollisionObject(o.get(), btBroadphaseProxy::KinematicFilter,
                                     btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
            enemies.push_back(o.get());
            objects.push_back(std::move(o));
        }
        shapes.push_back(std::move(enemyShape));
        auto ballShape = std::make_unique<btSphereShape>(0.25f);
        for (int i = 0; i < layout.balls; ++i) {
            const Vector3 p = BallStart(layout, i);
            const Vector3 v = BallVelocity(i);
            AddBody(ballShape.get(), 1.0f, btVector3(p.x, p.y, p.z), btVector3(v.x, v.y, v.z), 1.0f, false);
        }
        shapes.push_back(std::move(ballShape));

        int size = 0;
        const char* error = nullptr;
        unsigned char* data = engine::NavMeshBuilder::Build(sources, engine::NavMeshBuildSettings{}, size, error);
        mesh = dtAllocNavMesh();
        mesh->init(data, size, DT_TILE_FREE_DATA);
        query = dtAllocNavMeshQuery();
        query->init(mesh, 2048);
        crowd = dtAllocCrowd();
        crowd->init(512, 1.0f, mesh);
        for (int i = 0; i < layout.agents; ++i) {
            dtCrowdAgentParams p{};
            p.radius = 0.5f;
            p.height = 2.0f;
            p.maxAcceleration = 8.0f;
            p.maxSpeed = 3.5f;
            p.collisionQueryRange = 6.0f;
            p.pathOptimizationRange = 15.0f;
            p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                            DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
            p.separationWeight = 2.0f;
            const Vector3 s = AgentStart(layout, i);
            const float pos[3] = {s.x, s.y, s.z};
            crowd->addAgent(pos, &p);
            legs.push_back(0);
            Retarget(i);
        }
        for (int i = 0; i < 50; ++i)
            Frame();
    }

    ~RawArena() {
        for (auto& o : objects)
            world.removeCollisionObject(o.get());
        dtFreeCrowd(crowd);
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
    }

    void AddBody(btCollisionShape* shape, float mass, const btVector3& p, const btVector3& v, float restitution,
                 bool freezeRotation) {
        btVector3 inertia;
        shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform.setOrigin(p);
        auto body = std::make_unique<btRigidBody>(info);
        body->setLinearVelocity(v);
        body->setRestitution(restitution);
        body->setContactProcessingThreshold(0.0f);
        if (freezeRotation)
            body->setAngularFactor(0.0f);
        world.addRigidBody(body.get());
        objects.push_back(std::move(body));
    }

    void Retarget(int i) {
        const Vector3 g = AgentGoal(layout, i, legs[static_cast<std::size_t>(i)]);
        const float pos[3] = {g.x, g.y, g.z};
        const float ext[3] = {2, 2, 2};
        dtPolyRef ref = 0;
        float nearest[3];
        query->findNearestPoly(pos, ext, crowd->getFilter(0), &ref, nearest);
        crowd->requestMoveTarget(i, ref, nearest);
    }

    void Frame() {
        // Kinematic capsules follow their agents.
        for (int i = 0; i < layout.agents; ++i) {
            const float* p = crowd->getAgent(i)->npos;
            enemies[static_cast<std::size_t>(i)]->setWorldTransform(
                btTransform(btQuaternion::getIdentity(), btVector3(p[0], p[1] + 0.9f, p[2])));
        }
        pairs.clear();
        for (int s = 0; s < kSubsteps; ++s) {
            world.stepSimulation(kStep / kSubsteps, 0, kStep / kSubsteps);
            const int n = dispatcher.getNumManifolds();
            for (int i = 0; i < n; ++i) {
                btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
                for (int j = 0; j < m->getNumContacts(); ++j) {
                    if (m->getContactPoint(j).getDistance() <= 0.0f) {
                        pairs.emplace_back(std::min<const void*>(m->getBody0(), m->getBody1()),
                                           std::max<const void*>(m->getBody0(), m->getBody1()));
                        break;
                    }
                }
            }
        }
        std::sort(pairs.begin(), pairs.end());
        pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
        fresh.clear();
        std::set_difference(pairs.begin(), pairs.end(), previous.begin(), previous.end(), std::back_inserter(fresh));
        benchmark::DoNotOptimize(fresh.data());
        previous.swap(pairs);

        for (int i = 0; i < layout.agents; ++i) {
            const dtCrowdAgent* ag = crowd->getAgent(i);
            if (ag->ncorners == 0 || (ag->ncorners == 1 && dtVdist2D(ag->npos, ag->cornerVerts) < 1.0f)) {
                ++legs[static_cast<std::size_t>(i)];
                Retarget(i);
            }
        }
        crowd->update(kStep, nullptr);  // what Time::DeltaTime() reads outside a frame loop

        btCollisionWorld::ClosestRayResultCallback ray(btVector3(0, 1, 0), btVector3(95.8f, 1, 28.7f));
        world.rayTest(ray.m_rayFromWorld, ray.m_rayToWorld, ray);
        benchmark::DoNotOptimize(ray.m_closestHitFraction);
        struct Overlap : btBroadphaseAabbCallback {
            btVector3 c{1, 0.5f, 1};
            int count = 0;
            bool process(const btBroadphaseProxy* proxy) override {
                auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
                if (o->getWorldTransform().getOrigin().distance2(c) <= (3.25f * 3.25f))
                    ++count;
                return true;
            }
        } overlap;
        broadphase.aabbTest(btVector3(-2, -2.5f, -2), btVector3(4, 3.5f, 4), overlap);
        benchmark::DoNotOptimize(overlap.count);
    }
};

// --- benchmarks ------------------------------------------------------------------------------------------------

const ArenaLayout kStandard{10.0f, 4, 6, true};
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
