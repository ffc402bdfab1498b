#pragma once

// The arenas the physics-and-navigation benchmarks share: one layout of floor, walls, characters and balls, and
// that layout built straight on Bullet and Detour (the raw-library limit a frame of our layer is measured
// against). Header-only: each benchmark program is one source file.

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <btBulletDynamicsCommon.h>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavWorld.h"

namespace bench {

using engine::Vector3;

inline constexpr float kStep = 0.02f;
inline constexpr int kSubsteps = 4;
inline constexpr int kBallLayer = 9;
inline constexpr int kWallLayer = 10;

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

inline std::vector<Box> Boxes(const ArenaLayout& a) {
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

inline Vector3 AgentStart(const ArenaLayout& a, int i) {
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(a.agents))));
    const float span = a.half * 1.6f;
    return Vector3(-a.half * 0.8f + span * (static_cast<float>(i % side) + 0.5f) / static_cast<float>(side), 0,
                   -a.half * 0.8f + span * (static_cast<float>(i / side) + 0.5f) / static_cast<float>(side));
}

inline Vector3 AgentGoal(const ArenaLayout& a, int i, int leg) {
    const Vector3 s = AgentStart(a, i);
    return leg % 2 == 0 ? Vector3(-s.x, 0, -s.z) : s;
}

inline Vector3 BallStart(const ArenaLayout& a, int i) {
    const float f = static_cast<float>(i) * 2.399963f;  // golden angle spiral
    const float r = a.half * 0.85f * std::sqrt((static_cast<float>(i) + 0.5f) / static_cast<float>(a.balls));
    return Vector3(r * std::cos(f), 0.25f, r * std::sin(f));
}

inline Vector3 BallVelocity(int i) {
    const float f = static_cast<float>(i) * 1.7f;
    return Vector3(std::cos(f), 0, std::sin(f)) * 30.0f;
}

// --- raw Bullet and Detour -------------------------------------------------------------------------------------

struct RawArena {
    ArenaLayout layout;
    btDefaultCollisionConfiguration config;
    btSphereBoxCollisionAlgorithm::CreateFunc sphereBox;
    btSphereBoxCollisionAlgorithm::CreateFunc boxSphere;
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
        // The same collision tests, solver and box-update settings our layer uses, so the comparison is about
        // the layer itself.
        boxSphere.m_swapped = true;
        dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphereBox);
        dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &boxSphere);
        world.getSolverInfo().m_splitImpulsePenetrationThreshold = 0.0f;
        world.getSolverInfo().m_leastSquaresResidualThreshold = 1e-6f;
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
        // The room our layer's crowd has for this many agents.
        crowd->init(engine::NavWorld::RoomFor(static_cast<std::size_t>(layout.agents)), 1.0f, mesh);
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

/// The standard arena: 20 x 20 inside, two inner walls, four characters and six balls.
inline const ArenaLayout kStandardArena{10.0f, 4, 6, true};

}  // namespace bench
