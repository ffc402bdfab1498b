#pragma once

// The arenas the physics-and-navigation benchmarks share: one layout of floor, walls, characters and balls, and
// a scene of that kind built straight on Bullet, Recast and Detour (the raw-library limit a frame of our layer is
// measured against). The raw side takes exactly as many substeps per step as our layer planned for the same
// step, so a ratio compares the layers and not the substep counts. Header-only: each benchmark program is one
// source file.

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

#include "bench/RawBake.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/navigation/NavWorld.h"

namespace bench {

using engine::Quaternion;
using engine::Vector3;

inline constexpr float kStep = 0.02f;
inline constexpr int kBallLayer = 9;
inline constexpr int kWallLayer = 10;

/// The bodies of one synthetic arena, described once and built both ways.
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

/// Agents walk to the point mirrored through the centre and back.
inline Vector3 Mirrored(const Vector3& start, int leg) {
    return leg % 2 == 0 ? Vector3(-start.x, start.y, -start.z) : start;
}

inline Vector3 AgentGoal(const ArenaLayout& a, int i, int leg) {
    return Mirrored(AgentStart(a, i), leg);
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

// --- a raw scene -----------------------------------------------------------------------------------------------

/// A static box of a raw scene.
struct RawBox {
    Vector3 center;
    Quaternion rotation = Quaternion::Identity();
    Vector3 size = Vector3::One();
    bool walkable = false;   // floor for the navigation mesh
    bool navigation = true;  // part of the navigation mesh's sources at all
    float restitution = 1.0f;
};

/// A navigation agent with a kinematic capsule, as an opponent is.
struct RawAgent {
    Vector3 start;
    float radius = 0.5f, height = 2.0f, speed = 3.5f, acceleration = 8.0f;
    float capsuleRadius = 0.4f, capsuleHeight = 1.8f;
};

/// Everything a raw scene is built from.
struct RawSceneLayout {
    std::vector<RawBox> boxes;
    Vector3 player;
    float playerRadius = 0.4f, playerHeight = 1.8f;
    std::vector<RawAgent> agents;
    std::vector<Vector3> balls;
    std::vector<Vector3> ballVelocities;  // empty: the balls start at rest
    float ballRadius = 0.25f;
    float ballSpeed = 30.0f;
    float ballRestitution = 1.0f;
    /// Balls lose this share of their speed per step and stop counting as flying below kFlightSpeed, as the
    /// game's balls do; 1 keeps them flying for ever.
    float ballSlowDown = 1.0f;
};

/// The synthetic arena as a raw scene: the same bodies our layer's benchmark builds.
inline RawSceneLayout SpecOf(const ArenaLayout& a) {
    RawSceneLayout s;
    for (const Box& b : Boxes(a)) {
        RawBox r;
        r.center = b.center;
        r.size = b.size;
        r.walkable = b.walkable;
        s.boxes.push_back(r);
    }
    s.player = Vector3(0, 0, -a.half * 0.6f);
    for (int i = 0; i < a.agents; ++i)
        s.agents.push_back(RawAgent{AgentStart(a, i)});
    for (int i = 0; i < a.balls; ++i) {
        s.balls.push_back(BallStart(a, i));
        s.ballVelocities.push_back(BallVelocity(i));
    }
    return s;
}

inline RawBakeBox BakeBoxOf(const RawBox& b) {
    RawBakeBox out{};
    const Vector3 h = Vector3(std::fabs(b.size.x), std::fabs(b.size.y), std::fabs(b.size.z)) * 0.5f;
    for (int i = 0; i < 8; ++i) {
        const Vector3 local((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
        const Vector3 w = b.center + b.rotation * local;
        out.corners[i][0] = w.x;
        out.corners[i][1] = w.y;
        out.corners[i][2] = w.z;
    }
    out.walkable = b.walkable;
    return out;
}

/// The scene straight on Bullet, Recast and Detour: a physics step with contact begin events (manifold pairs
/// compared between steps), kinematic capsules following their crowd agents, balls that rest, are carried or
/// fly, a crowd update, and ray and overlap queries.
struct RawArena {
    enum class BallMode { Rest, Held, Fly };

    RawSceneLayout layout;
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
    std::vector<btTransform> enemyFrom, enemyTo;
    btRigidBody* player = nullptr;
    std::vector<btRigidBody*> balls;
    std::vector<BallMode> ballModes;
    std::vector<int> ballHolder;  // -1 the player, else an agent
    std::vector<std::pair<const void*, const void*>> pairs, previous, fresh;
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtCrowd* crowd = nullptr;
    std::vector<int> legs;
    int throws = 0;
    long long queries = 0;
    long long replans = 0;
    btCapsuleShape feet{0.3f, 0.2f};
    static constexpr float kSearch = 8.0f;

    explicit RawArena(const ArenaLayout& a, int settleSubsteps = 4) : RawArena(SpecOf(a), settleSubsteps) {}

    explicit RawArena(RawSceneLayout s, int settleSubsteps = 4) : layout(std::move(s)) {
        world.setGravity(btVector3(0, -9.81f, 0));
        // The same collision tests, solver and box-update settings our layer uses, so the comparison is about
        // the layer itself.
        boxSphere.m_swapped = true;
        dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphereBox);
        dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &boxSphere);
        world.getSolverInfo().m_splitImpulsePenetrationThreshold = 0.0f;
        world.getSolverInfo().m_leastSquaresResidualThreshold = 1e-6f;
        world.setForceUpdateAllAabbs(false);
        std::vector<RawBakeBox> sources;
        for (const RawBox& b : layout.boxes) {
            auto shape = std::make_unique<btBoxShape>(
                btVector3(std::fabs(b.size.x), std::fabs(b.size.y), std::fabs(b.size.z)) * 0.5f);
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(shape.get());
            o->setWorldTransform(btTransform(btQuaternion(b.rotation.x, b.rotation.y, b.rotation.z, b.rotation.w),
                                             btVector3(b.center.x, b.center.y, b.center.z)));
            o->setRestitution(b.restitution);
            world.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                                     btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
            shapes.push_back(std::move(shape));
            objects.push_back(std::move(o));
            if (b.navigation)
                sources.push_back(BakeBoxOf(b));
        }
        auto playerShape = std::make_unique<btCapsuleShape>(
            layout.playerRadius, std::max(layout.playerHeight - 2 * layout.playerRadius, 0.0f));
        player = AddBody(playerShape.get(), 1.0f,
                         btVector3(layout.player.x, layout.player.y + layout.playerHeight * 0.5f, layout.player.z),
                         btVector3(0, 0, 0), 0.0f, true);
        shapes.push_back(std::move(playerShape));
        for (const RawAgent& ag : layout.agents) {
            auto shape = std::make_unique<btCapsuleShape>(ag.capsuleRadius,
                                                          std::max(ag.capsuleHeight - 2 * ag.capsuleRadius, 0.0f));
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(shape.get());
            const btTransform pose(btQuaternion::getIdentity(),
                                   btVector3(ag.start.x, ag.start.y + ag.capsuleHeight * 0.5f, ag.start.z));
            o->setWorldTransform(pose);
            o->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
            o->setActivationState(DISABLE_DEACTIVATION);
            world.addCollisionObject(o.get(), btBroadphaseProxy::KinematicFilter,
                                     btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
            enemies.push_back(o.get());
            enemyFrom.push_back(pose);
            enemyTo.push_back(pose);
            objects.push_back(std::move(o));
            shapes.push_back(std::move(shape));
        }
        auto ballShape = std::make_unique<btSphereShape>(layout.ballRadius);
        for (std::size_t i = 0; i < layout.balls.size(); ++i) {
            const Vector3 p = layout.balls[i];
            const Vector3 v = i < layout.ballVelocities.size() ? layout.ballVelocities[i] : Vector3::Zero();
            balls.push_back(AddBody(ballShape.get(), 1.0f, btVector3(p.x, p.y, p.z), btVector3(v.x, v.y, v.z),
                                    layout.ballRestitution, false));
            ballModes.push_back(v.SqrMagnitude() > 0 ? BallMode::Fly : BallMode::Rest);
            ballHolder.push_back(-1);
        }
        shapes.push_back(std::move(ballShape));

        int size = 0;
        unsigned char* data = RawBake(sources, size);
        mesh = dtAllocNavMesh();
        mesh->init(data, size, DT_TILE_FREE_DATA);
        query = dtAllocNavMeshQuery();
        query->init(mesh, 2048);
        crowd = dtAllocCrowd();
        // The room and avoidance settings our layer's crowd has for this many agents.
        crowd->init(engine::NavWorld::RoomFor(layout.agents.size()), 1.0f, mesh);
        dtObstacleAvoidanceParams avoidance = *crowd->getObstacleAvoidanceParams(0);
        avoidance.velBias = 0.5f;
        avoidance.adaptiveDivs = 5;
        avoidance.adaptiveRings = 2;
        avoidance.adaptiveDepth = 1;
        crowd->setObstacleAvoidanceParams(0, &avoidance);
        for (std::size_t i = 0; i < layout.agents.size(); ++i) {
            const RawAgent& ag = layout.agents[i];
            dtCrowdAgentParams p{};
            p.radius = ag.radius;
            p.height = ag.height;
            p.maxAcceleration = ag.acceleration;
            p.maxSpeed = ag.speed;
            p.collisionQueryRange = ag.radius * 12.0f;
            p.pathOptimizationRange = ag.radius * 30.0f;
            p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                            DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
            p.separationWeight = 2.0f;
            const float pos[3] = {ag.start.x, ag.start.y, ag.start.z};
            const float ext[3] = {2, 2, 2};
            dtPolyRef ref = 0;
            float nearest[3] = {pos[0], pos[1], pos[2]};
            query->findNearestPoly(pos, ext, crowd->getFilter(0), &ref, nearest);
            crowd->addAgent(nearest, &p);
            legs.push_back(0);
            Retarget(static_cast<int>(i));
        }
        for (int i = 0; i < 50; ++i)
            Frame(settleSubsteps);
    }

    ~RawArena() {
        for (auto& o : objects)
            world.removeCollisionObject(o.get());
        dtFreeCrowd(crowd);
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
    }

    btRigidBody* AddBody(btCollisionShape* shape, float mass, const btVector3& p, const btVector3& v, float restitution,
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
        btRigidBody* raw = body.get();
        objects.push_back(std::move(body));
        return raw;
    }

    void Retarget(int i) {
        const Vector3 g = Mirrored(layout.agents[static_cast<std::size_t>(i)].start, legs[static_cast<std::size_t>(i)]);
        const float pos[3] = {g.x, g.y, g.z};
        const float ext[3] = {2, 2, 2};
        dtPolyRef ref = 0;
        float nearest[3];
        query->findNearestPoly(pos, ext, crowd->getFilter(0), &ref, nearest);
        crowd->requestMoveTarget(i, ref, nearest);
    }

    /// Where a holder carries its ball: in front of it at hand height, clear of its own capsule.
    btVector3 HandOf(int holder) const {
        const btVector3 at = holder < 0 ? player->getWorldTransform().getOrigin()
                                        : enemies[static_cast<std::size_t>(holder)]->getWorldTransform().getOrigin();
        return at + btVector3(0, 0.1f, 0.8f);
    }

    /// One physics step of kStep seconds in `substeps` substeps, with contact begin events.
    void Step(int substeps) {
        substeps = std::max(substeps, 1);
        for (std::size_t i = 0; i < enemies.size(); ++i) {
            const float* p = crowd->getAgent(static_cast<int>(i))->npos;
            enemyFrom[i] = enemies[i]->getWorldTransform();
            enemyTo[i] = btTransform(btQuaternion::getIdentity(),
                                     btVector3(p[0], p[1] + layout.agents[i].capsuleHeight * 0.5f, p[2]));
        }
        for (std::size_t i = 0; i < balls.size(); ++i) {
            btRigidBody* b = balls[i];
            switch (ballModes[i]) {
                case BallMode::Held:
                    b->setLinearVelocity(btVector3(0, 0, 0));
                    b->setAngularVelocity(btVector3(0, 0, 0));
                    b->setWorldTransform(btTransform(btQuaternion::getIdentity(), HandOf(ballHolder[i])));
                    b->activate();
                    break;
                case BallMode::Fly:
                    b->setLinearVelocity(b->getLinearVelocity() * layout.ballSlowDown);
                    if (layout.ballSlowDown < 1.0f && b->getLinearVelocity().length() < kFlightSpeed)
                        ballModes[i] = BallMode::Rest;
                    break;
                case BallMode::Rest:
                    if (layout.ballSlowDown < 1.0f)
                        b->setLinearVelocity(b->getLinearVelocity() * layout.ballSlowDown);
                    break;
            }
        }
        pairs.clear();
        const float h = kStep / static_cast<float>(substeps);
        for (int s = 0; s < substeps; ++s) {
            const float fraction = static_cast<float>(s + 1) / static_cast<float>(substeps);
            for (std::size_t i = 0; i < enemies.size(); ++i) {
                btTransform t;
                t.setIdentity();
                t.setOrigin(enemyFrom[i].getOrigin().lerp(enemyTo[i].getOrigin(), fraction));
                enemies[i]->setWorldTransform(t);
            }
            world.stepSimulation(h, 0, h);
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
    }

    /// Plans `count` paths again, agent after agent, to the goals they have (as a match's opponents set their
    /// destinations again while they chase and search).
    void Replan(long long count) {
        for (long long i = 0; i < count && !layout.agents.empty(); ++i)
            Retarget(static_cast<int>(replans++ % static_cast<long long>(layout.agents.size())));
    }

    /// Agents that reached their goal turn round; then the crowd moves for `dt` seconds.
    void Navigate(float dt) {
        for (std::size_t i = 0; i < layout.agents.size(); ++i) {
            const dtCrowdAgent* ag = crowd->getAgent(static_cast<int>(i));
            if (ag->ncorners == 0 || (ag->ncorners == 1 && dtVdist2D(ag->npos, ag->cornerVerts) < 1.0f)) {
                ++legs[i];
                Retarget(static_cast<int>(i));
            }
        }
        crowd->update(dt, nullptr);
    }

    /// Where character `i` (0 the player, then the agents) stands.
    btVector3 CharacterAt(std::size_t i) const {
        return i == 0 ? player->getWorldTransform().getOrigin() : enemies[i - 1]->getWorldTransform().getOrigin();
    }

    /// `casts` short wall probes from the characters, `overlaps` ball searches around them (a broadphase box
    /// test and a distance check, as our sphere overlap does) and `contactTests` ground checks of a small capsule
    /// at their feet against the world: the kinds of query a match makes, as many as it made.
    void Query(long long casts, long long overlaps, long long contactTests) {
        const std::size_t characters = enemies.size() + 1;
        for (long long q = 0; q < casts; ++q) {
            const btVector3 from = CharacterAt(static_cast<std::size_t>(q) % characters) + btVector3(0, 0.2f, 0);
            const float a = static_cast<float>(queries++) * 0.7f;
            btCollisionWorld::ClosestRayResultCallback ray(from, from + btVector3(std::cos(a), 0, std::sin(a)) * 4.0f);
            ray.m_collisionFilterMask = btBroadphaseProxy::StaticFilter;
            world.rayTest(ray.m_rayFromWorld, ray.m_rayToWorld, ray);
            benchmark::DoNotOptimize(ray.m_closestHitFraction);
        }
        for (long long q = 0; q < overlaps; ++q) {
            struct Overlap : btBroadphaseAabbCallback {
                btVector3 c;
                int count = 0;
                bool process(const btBroadphaseProxy* proxy) override {
                    auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
                    if (o->getWorldTransform().getOrigin().distance2(c) <= kSearch * kSearch)
                        ++count;
                    return true;
                }
            } overlap;
            overlap.c = CharacterAt(static_cast<std::size_t>(q) % characters);
            const btVector3 r(kSearch, kSearch, kSearch);
            broadphase.aabbTest(overlap.c - r, overlap.c + r, overlap);
            benchmark::DoNotOptimize(overlap.count);
        }
        for (long long q = 0; q < contactTests; ++q) {
            struct Touch : btCollisionWorld::ContactResultCallback {
                bool found = false;
                btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                                         const btCollisionObjectWrapper*, int, int) override {
                    found = found || cp.getDistance() <= 0.0f;
                    return 0;
                }
            } touch;
            touch.m_collisionFilterMask = btBroadphaseProxy::StaticFilter;
            btCollisionObject probe;
            probe.setCollisionShape(&feet);
            const btVector3 at = CharacterAt(static_cast<std::size_t>(q) % characters);
            probe.setWorldTransform(
                btTransform(btQuaternion::getIdentity(), at - btVector3(0, layout.playerHeight * 0.5f, 0)));
            world.contactTest(&probe, touch);
            benchmark::DoNotOptimize(touch.found);
        }
    }

    /// One frame of the synthetic arena: a step, a crowd update over the step, one ray and one overlap.
    void Frame(int substeps) {
        Step(substeps);
        Navigate(kStep);
        Query(1, 1, 0);
    }

    int Count(BallMode mode) const { return static_cast<int>(std::count(ballModes.begin(), ballModes.end(), mode)); }

    /// Brings the balls to `held` carried and `flying` in flight, as many as a match has at this moment: resting
    /// balls are picked up, carried or resting ones thrown at another character, surplus carried ones dropped and
    /// surplus flying ones slowed to a roll.
    void Mix(int held, int flying) {
        const int characters = static_cast<int>(enemies.size()) + 1;
        for (std::size_t i = 0; i < balls.size() && Count(BallMode::Held) < held; ++i) {
            if (ballModes[i] == BallMode::Rest) {
                ballModes[i] = BallMode::Held;
                ballHolder[i] = static_cast<int>(i % static_cast<std::size_t>(characters)) - 1;
            }
        }
        for (BallMode from : {BallMode::Held, BallMode::Rest}) {
            for (std::size_t i = 0; i < balls.size() && Count(BallMode::Fly) < flying; ++i) {
                if (ballModes[i] == from && (from == BallMode::Rest || Count(BallMode::Held) > held))
                    Throw(i);
            }
        }
        for (std::size_t i = 0; i < balls.size() && Count(BallMode::Held) > held; ++i) {
            if (ballModes[i] == BallMode::Held)
                ballModes[i] = BallMode::Rest;
        }
        for (std::size_t i = 0; i < balls.size() && Count(BallMode::Fly) > flying; ++i) {
            if (ballModes[i] == BallMode::Fly) {
                ballModes[i] = BallMode::Rest;
                balls[i]->setLinearVelocity(balls[i]->getLinearVelocity() * 0.1f);
            }
        }
    }

    void Throw(std::size_t i) {
        const int characters = static_cast<int>(enemies.size()) + 1;
        const int target = (ballHolder[i] + 2 + throws++) % characters - 1;
        const btVector3 from = balls[i]->getWorldTransform().getOrigin();
        btVector3 to = target < 0 ? player->getWorldTransform().getOrigin()
                                  : enemies[static_cast<std::size_t>(target)]->getWorldTransform().getOrigin();
        btVector3 d = to - from;
        d.setY(0);
        if (d.length2() < 1e-4f)
            d = btVector3(1, 0, 0);
        balls[i]->setLinearVelocity(d.normalized() * layout.ballSpeed);
        balls[i]->activate();
        ballModes[i] = BallMode::Fly;
    }

    static constexpr float kFlightSpeed = 20.0f;
};

/// The standard arena: 20 x 20 inside, two inner walls, four characters and six balls.
inline const ArenaLayout kStandardArena{10.0f, 4, 6, true};

}  // namespace bench
