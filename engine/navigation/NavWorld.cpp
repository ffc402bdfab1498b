/*
 * Owns the Detour mesh, query and crowd, and keeps the registered agents in step with them. Agents
 * stay in a list of their own, so when SetMesh swaps the mesh they lose their crowd slots and are
 * placed again on the new one. Each navigation phase first drops a mesh whose scene is gone, then
 * Update passes agent settings to the crowd, steps it and writes the results to the transforms. An
 * agent's crowdIndex ties it to its slot, and a negative value means it is off the mesh.
 */
#include "engine/navigation/NavWorld.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include <DetourCommon.h>

#include "engine/core/Log.h"
#include "engine/math/Quaternion.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Systems.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {

// Returns a reference so that Get and Drop can change the pointer. A plain pointer leaves the time
// of destruction to Drop.
NavWorld*& Instance() {
    static NavWorld* world = nullptr;
    return world;
}

// The scene-built hook must exist before the first scene loads, so it is registered at start-up.
const bool kHooked = [] {
    Systems::Register(SystemPhase::Navigation, 0, [] {
        if (NavWorld* w = NavWorld::Current()) {
            // Must come before the step, so agents are not simulated on the mesh of a scene that
            // no longer exists.
            w->DropStaleMesh();
            w->Update(Time::DeltaTime());
        }
    });
    // Clears a mesh left by a departed scene before the new scene is baked. The bake runs even
    // when no NavWorld exists yet.
    Systems::RegisterSceneBuilt(0, [](Scene scene) {
        if (NavWorld* w = NavWorld::Current())
            w->DropStaleMesh();
        NavMesh::BakeScene(scene);
    });
    Systems::RegisterReset([] { NavWorld::Drop(); });
    return true;
}();

// Agents wider than this still work, but the crowd looks for neighbours only this far.
constexpr float kMaxAgentRadius = 1.0f;
// Size of the stack buffers in StraightPathLength; longer paths are finished there with a
// straight-line estimate.
constexpr int kMaxCorners = 32;
constexpr float kInfinity = std::numeric_limits<float>::infinity();

void ToArray(const Vector3& v, float* out) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}

Vector3 FromArray(const float* a) {
    return Vector3(a[0], a[1], a[2]);
}

// An agent this many radii from the end of its path, in a straight line, walks the rest without obstacle
// avoidance. Avoidance keeps an agent its radius away from the mesh's boundary, but the mesh was already carved
// in by the agent radius, so with it an agent never reached a destination beside a wall. Separation still keeps
// agents apart on the last stretch.
constexpr float kArrivalRadii = 3.0f;
// The crowd's corridor drops a target this close to the agent, and then no longer steers it: it has arrived.
constexpr float kArrivedDistance = 0.01f;

// True when the only corner ahead is the path's end and it is close, measured on the ground plane.
// With radius 0.5 the limit is 1.5 units, compared as squares against 2.25. The corners are those
// the crowd found in its last step.
bool Arriving(const dtCrowdAgent& ag) {
    return ag.ncorners == 1 && (ag.cornerFlags[0] & DT_STRAIGHTPATH_END) != 0 &&
           dtVdist2DSqr(ag.npos, ag.cornerVerts) < dtSqr(kArrivalRadii * ag.params.radius);
}

// Translates the agent's public fields into crowd parameters, clamping values the crowd cannot
// use. Stopping is expressed as a top speed of 0, which keeps the path.
dtCrowdAgentParams ParamsOf(const NavMeshAgent& agent, bool stopped, bool arriving = false) {
    dtCrowdAgentParams p{};
    p.radius = std::max(agent.radius, 0.01f);
    p.height = std::max(agent.height, 0.01f);
    p.maxAcceleration = std::max(agent.acceleration, 0.0f);
    p.maxSpeed = stopped ? 0.0f : std::max(agent.speed, 0.0f);
    // Both ranges scale with the radius: at 0.5 they are 6 and 15 units.
    p.collisionQueryRange = p.radius * 12.0f;
    p.pathOptimizationRange = p.radius * 30.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION;
    if (!arriving)
        p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    p.obstacleAvoidanceType = 0;
    p.separationWeight = 2.0f;
    p.queryFilterType = 0;
    // GrowCrowd reads this pointer back to find which agent sits in a slot.
    p.userData = const_cast<NavMeshAgent*>(&agent);
    return p;
}

}  // namespace

// Creates the world on first use. Current() never does, so it can return null and its callers must
// check.
NavWorld& NavWorld::Get() {
    (void)kHooked;
    if (Instance() == nullptr)
        Instance() = new NavWorld();
    return *Instance();
}

NavWorld* NavWorld::Current() {
    return Instance();
}

void NavWorld::Drop() {
    delete Instance();
    Instance() = nullptr;
}

NavWorld::~NavWorld() {
    // Agents can outlive the world, so they are marked off the mesh before their slots vanish.
    for (NavMeshAgent* a : agents) {
        a->crowdIndex = -1;
        a->hasPath = false;
    }
    // The crowd and query point into the mesh, so the mesh is freed last.
    dtFreeCrowd(crowd);
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
}

// Takes ownership of `data` and replaces the current mesh; null data just unloads it. Paths are
// lost in either case, but the agents stay registered.
void NavWorld::SetMesh(unsigned char* data, int size, Scene newOwner) {
    for (NavMeshAgent* a : agents) {
        a->crowdIndex = -1;
        a->hasPath = false;
    }
    dtFreeCrowd(crowd);
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
    crowd = nullptr;
    crowdRoom = 0;
    query = nullptr;
    mesh = nullptr;
    ownedByScene = false;
    if (data == nullptr)
        return;
    mesh = dtAllocNavMesh();
    // DT_TILE_FREE_DATA hands the buffer to the mesh, which frees it together with the tile.
    if (mesh == nullptr || dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
        Log::Error("the navigation mesh data could not be loaded");
        dtFree(data);  // a tile that was not added is not the mesh's to free
        dtFreeNavMesh(mesh);
        mesh = nullptr;
        return;
    }
    query = dtAllocNavMeshQuery();
    const int room = RoomFor(agents.size());
    if (query != nullptr && dtStatusSucceed(query->init(mesh, 2048)))
        crowd = MakeCrowd(room);
    crowdRoom = crowd != nullptr ? room : 0;
    // A failed query also ends up here, because the crowd is only made after the query succeeds.
    // The nested call has null data, so it tears down what was built and returns without going
    // deeper.
    if (crowd == nullptr) {
        Log::Error("the navigation query or crowd could not be made");
        SetMesh(nullptr, 0, Scene());
        return;
    }
    owner = newOwner;
    // A mesh given without a scene has handle 0 and is never dropped as stale; it stays until it
    // is replaced or the world goes.
    ownedByScene = newOwner.Handle() != 0;
    for (NavMeshAgent* a : agents) {
        if (a->IsActiveAndEnabled())
            Place(*a, a->GetTransform()->Position() - Vector3::Up() * a->baseOffset);
    }
}

dtCrowd* NavWorld::MakeCrowd(int room) const {
    dtCrowd* made = dtAllocCrowd();
    if (made == nullptr || !made->init(room, kMaxAgentRadius, mesh)) {
        dtFreeCrowd(made);
        return nullptr;
    }
    // Starts from the crowd's own defaults and changes only the sampling. Slot 0 is the one
    // ParamsOf selects through obstacleAvoidanceType.
    dtObstacleAvoidanceParams avoidance = *made->getObstacleAvoidanceParams(0);
    avoidance.velBias = 0.5f;
    avoidance.adaptiveDivs = 5;
    avoidance.adaptiveRings = 2;
    avoidance.adaptiveDepth = 1;
    made->setObstacleAvoidanceParams(0, &avoidance);
    return made;
}

// A Detour crowd has a fixed capacity, so growing means building a bigger one and moving the
// agents over. Until the very end the old crowd and the agents' indices are untouched, so a
// failure leaves everything working as before.
bool NavWorld::GrowCrowd() {
    if (crowd == nullptr || crowdRoom >= kMaxAgents)
        return false;
    // Doubles the room up to the limit, so repeated additions seldom need a rebuild.
    const int room = std::min(crowdRoom * 2, kMaxAgents);
    dtCrowd* grown = MakeCrowd(room);
    if (grown == nullptr)
        return false;
    for (NavMeshAgent* a : agents) {
        if (a->crowdIndex < 0)
            continue;
        const dtCrowdAgent* from = crowd->getAgent(a->crowdIndex);
        const int index = grown->addAgent(from->npos, &from->params);
        if (index < 0) {  // cannot happen with twice the room; keep the old crowd whole if it does
            dtFreeCrowd(grown);
            return false;
        }
        dtCrowdAgent* to = grown->getEditableAgent(index);
        // addAgent starts the new slot at rest and without a target; copying the motion avoids a
        // visible stutter.
        dtVcopy(to->vel, from->vel);
        dtVcopy(to->dvel, from->dvel);
        to->desiredSpeed = from->desiredSpeed;
        to->partial = from->partial;
        if (from->targetState == DT_CROWDAGENT_TARGET_VALID) {
            // A finished path is copied as it is, so the agent continues without planning again.
            to->corridor.setCorridor(from->corridor.getTarget(), from->corridor.getPath(),
                                     from->corridor.getPathCount());
            to->targetRef = from->targetRef;
            dtVcopy(to->targetPos, from->targetPos);
            to->targetPathqRef = DT_PATHQ_INVALID;
            to->targetState = DT_CROWDAGENT_TARGET_VALID;
        } else if (from->targetState == DT_CROWDAGENT_TARGET_VELOCITY) {
            // In the velocity state Detour keeps the requested velocity in targetPos.
            grown->requestMoveVelocity(index, from->targetPos);
        } else if (from->targetState != DT_CROWDAGENT_TARGET_NONE && from->targetRef != 0) {
            // A request still in progress belongs to the old crowd's path queue, so it is issued
            // afresh on the new one.
            grown->requestMoveTarget(index, from->targetRef, from->targetPos);
        }
    }
    // Every agent is over: each learns its new slot (its crowd parameters point back at it).
    for (int i = 0; i < grown->getAgentCount(); ++i) {
        const dtCrowdAgent* ag = grown->getAgent(i);
        if (ag->active)
            static_cast<NavMeshAgent*>(ag->params.userData)->crowdIndex = i;
    }
    // Only now may the old crowd go: the `from` pointers above refer to its memory.
    dtFreeCrowd(crowd);
    crowd = grown;
    crowdRoom = room;
    return true;
}

void NavWorld::DropStaleMesh() {
    if (ownedByScene && !owner.IsValid())
        SetMesh(nullptr, 0, Scene());
}

// --- agents -------------------------------------------------------------------------------------------------

void NavWorld::AddAgent(NavMeshAgent& agent) {
    // Registering twice would simulate the agent twice per frame, so a known agent is only placed
    // again.
    if (std::find(agents.begin(), agents.end(), &agent) == agents.end())
        agents.push_back(&agent);
    // If placing fails the agent remains listed, and the next SetMesh with a usable mesh tries
    // again.
    Place(agent, agent.GetTransform()->Position() - Vector3::Up() * agent.baseOffset);
}

// Also works for an agent that never got a slot. All path state is cleared, so a later enable
// starts fresh.
void NavWorld::RemoveAgent(NavMeshAgent& agent) {
    if (agent.crowdIndex >= 0 && crowd != nullptr)
        crowd->removeAgent(agent.crowdIndex);
    agent.crowdIndex = -1;
    agent.hasPath = false;
    agent.partial = false;
    agent.holding = false;
    agent.hasVelocityOverride = false;
    std::erase(agents, &agent);
}

// Returns 0 and leaves `outPoint` alone when nothing is found.
dtPolyRef NavWorld::Nearest(const Vector3& p, const Vector3& halfExtents, const dtQueryFilter& filter,
                            Vector3& outPoint) const {
    if (query == nullptr)
        return 0;
    float pos[3], ext[3], nearest[3];
    ToArray(p, pos);
    ToArray(halfExtents, ext);
    dtPolyRef ref = 0;
    // Detour reports success even when the box holds no polygon, so the reference has to be tested
    // too.
    if (dtStatusFailed(query->findNearestPoly(pos, ext, &filter, &ref, nearest)) || ref == 0)
        return 0;
    outPoint = FromArray(nearest);
    return ref;
}

// Gives the agent a new slot at the nearest mesh point, releasing the old one first. Path, holding
// state and pending velocity override are discarded even when placing fails, and crowdIndex then
// stays -1.
bool NavWorld::Place(NavMeshAgent& agent, const Vector3& position) {
    if (agent.crowdIndex >= 0 && crowd != nullptr)
        crowd->removeAgent(agent.crowdIndex);
    agent.crowdIndex = -1;
    agent.hasPath = agent.partial = agent.holding = agent.hasVelocityOverride = false;
    if (crowd == nullptr) {
        Log::Warning("NavMeshAgent on \"" + agent.Name() + "\": there is no navigation mesh to stand on", &agent);
        return false;
    }
    // Search half-width: radius 0.5 gives 2 units, radius 1 gives 4.
    const float reach = std::max(2.0f, agent.radius * 4.0f);
    Vector3 point;
    if (Nearest(position, Vector3(reach, std::max(2.0f, agent.height), reach), CrowdFilter(), point) == 0) {
        Log::Warning("NavMeshAgent on \"" + agent.Name() + "\": no navigation mesh near " + position.ToString(2),
                     &agent);
        return false;
    }
    float pos[3];
    ToArray(point, pos);
    const dtCrowdAgentParams params = ParamsOf(agent, agent.stopped);
    int index = crowd->addAgent(pos, &params);
    // One retry is enough, since a successful growth always adds free slots.
    if (index < 0 && GrowCrowd())
        index = crowd->addAgent(pos, &params);
    if (index < 0) {
        Log::Warning(
            "NavMeshAgent on \"" + agent.Name() + "\": the crowd is full (" + std::to_string(kMaxAgents) + " agents)",
            &agent);
        return false;
    }
    agent.crowdIndex = index;
    if (agent.updatePosition)
        agent.GetTransform()->SetPosition(point + Vector3::Up() * agent.baseOffset);
    return true;
}

// Pushes changed settings to the crowd; the agent must hold a slot. The query ranges need no
// comparison because they derive from the radius.
void NavWorld::ApplyParams(NavMeshAgent& agent) {
    const dtCrowdAgent* ag = crowd->getAgent(agent.crowdIndex);
    const dtCrowdAgentParams want = ParamsOf(agent, agent.stopped || agent.holding, Arriving(*ag));
    const dtCrowdAgentParams& have = ag->params;
    if (want.radius != have.radius || want.height != have.height || want.maxAcceleration != have.maxAcceleration ||
        want.maxSpeed != have.maxSpeed || want.updateFlags != have.updateFlags) {
        crowd->updateAgentParameters(agent.crowdIndex, &want);
    }
}

// Measures the way left along the corridor's corners. No corridor gives infinity, and anything
// under kArrivedDistance counts as 0, so arrival tests with a stopping distance of 0 can succeed.
float NavWorld::StraightPathLength(int crowdIndex) const {
    const dtCrowdAgent* ag = crowd->getAgent(crowdIndex);
    const dtPathCorridor& corridor = ag->corridor;
    if (corridor.getPathCount() == 0)
        return kInfinity;
    float corners[kMaxCorners * 3];
    unsigned char flags[kMaxCorners];
    dtPolyRef refs[kMaxCorners];
    int count = 0;
    query->findStraightPath(ag->npos, corridor.getTarget(), corridor.getPath(), corridor.getPathCount(), corners, flags,
                            refs, &count, kMaxCorners, 0);
    Vector3 previous = FromArray(ag->npos);
    float length = 0.0f;
    for (int i = 0; i < count; ++i) {
        const Vector3 c = FromArray(corners + i * 3);
        length += Vector3::Distance(previous, c);
        previous = c;
    }
    // A full buffer may have cut the path short. The straight line to the target stands in for the
    // rest, so the result can be too small but not endless.
    if (count == kMaxCorners)
        length += Vector3::Distance(previous, FromArray(corridor.getTarget()));
    return length < kArrivedDistance ? 0.0f : length;
}

void NavWorld::Update(float dt) {
    // With no time passing nothing is stepped, and a pending velocity override waits for the next
    // real update.
    if (crowd == nullptr || dt <= 0.0f)
        return;
    for (NavMeshAgent* a : agents) {
        if (a->crowdIndex < 0)
            continue;
        // Worked out anew each update, so an agent resumes when its path gets longer again. With
        // stoppingDistance 2 and 1.8 left it holds. Partial paths are walked to their end.
        a->holding = a->hasPath && !a->partial && a->stoppingDistance > 0.0f &&
                     StraightPathLength(a->crowdIndex) <= a->stoppingDistance;
        ApplyParams(*a);
        // Remembered before the crowd moves the agent, so the override replaces the crowd's step
        // instead of adding to it.
        if (a->hasVelocityOverride)
            a->overrideFrom = FromArray(crowd->getAgent(a->crowdIndex)->npos);
    }
    crowd->update(dt, nullptr);
    for (NavMeshAgent* a : agents) {
        if (a->crowdIndex < 0)
            continue;
        if (a->hasVelocityOverride) {
            // Cleared on use, which limits an override to one update.
            a->hasVelocityOverride = false;
            dtCrowdAgent* ag = crowd->getEditableAgent(a->crowdIndex);
            float target[3];
            // A velocity of (3, 0, 0) with dt 0.02 aims 0.06 along x from the saved position.
            // movePosition then slides along the mesh, so the agent cannot leave it.
            ToArray(a->overrideFrom + a->velocityOverride * dt, target);
            ag->corridor.movePosition(target, query, &CrowdFilter());
            dtVcopy(ag->npos, ag->corridor.getPos());
            // Storing the velocity lets WriteTransform turn the agent toward the overridden
            // direction.
            ToArray(a->velocityOverride, ag->vel);
        }
        WriteTransform(*a, dt);
    }
}

void NavWorld::WriteTransform(NavMeshAgent& agent, float dt) {
    const dtCrowdAgent* ag = crowd->getAgent(agent.crowdIndex);
    Transform* t = agent.GetTransform();
    if (agent.updatePosition) {
        const Vector3 p = FromArray(ag->npos) + Vector3::Up() * agent.baseOffset;
        // An agent standing still does not touch its transform.
        if (!p.Equals(t->Position()))
            t->SetPosition(p);
    }
    if (agent.updateRotation) {
        // Height is left out so the agent stays upright on slopes. The limit is on the squared
        // length, so below 0.01 units per second the facing is kept, as such a small vector gives
        // no steady direction.
        const Vector3 flat(ag->vel[0], 0.0f, ag->vel[2]);
        if (flat.SqrMagnitude() > 1e-4f) {
            const Quaternion current = t->Rotation();
            // Turns by at most angularSpeed * dt: 120 degrees per second over 0.02 s is 2.4
            // degrees.
            const Quaternion next =
                Quaternion::RotateTowards(current, Quaternion::LookRotation(flat), agent.angularSpeed * dt);
            if (next != current)
                t->SetRotation(next);
        }
    }
}

}  // namespace engine
