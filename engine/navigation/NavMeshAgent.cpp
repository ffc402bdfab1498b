/*
 * Steers a component over the navigation mesh through a matching Detour crowd agent in the shared
 * NavWorld. Enabling registers it there, and disabling or destroying removes it; crowdIndex links
 * the two, and a negative value means off the mesh. SetDestination plans a whole path and writes
 * it into the crowd agent, from which the getters read position and velocity back. Flags such as
 * hasPath and partial live here and must change together with the crowd agent's target.
 */
#include "engine/navigation/NavMeshAgent.h"

#include <algorithm>
#include <limits>
#include <string>

#include <DetourCommon.h>

#include "engine/core/Log.h"
#include "engine/navigation/NavWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

ENGINE_REGISTER(NavMeshAgent, "engine.navigation") {
    Field("speed", &NavMeshAgent::speed);
    Field("angularSpeed", &NavMeshAgent::angularSpeed);
    Field("acceleration", &NavMeshAgent::acceleration);
    Field("stoppingDistance", &NavMeshAgent::stoppingDistance);
    Field("autoBraking", &NavMeshAgent::autoBraking);
    Field("radius", &NavMeshAgent::radius);
    Field("height", &NavMeshAgent::height);
    Field("baseOffset", &NavMeshAgent::baseOffset);
    Field("updateRotation", &NavMeshAgent::updateRotation);
    Field("updatePosition", &NavMeshAgent::updatePosition);
    Field("autoRepath", &NavMeshAgent::autoRepath);
    Field("areaMask", &NavMeshAgent::areaMask);
}

namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();

Vector3 FromArray(const float* a) {
    return Vector3(a[0], a[1], a[2]);
}

}  // namespace

// Uses Current() because there may be no world at this point, and then there is nothing to leave.
NavMeshAgent::~NavMeshAgent() {
    if (NavWorld* w = NavWorld::Current())
        w->RemoveAgent(*this);
}

void NavMeshAgent::OnEnable() {
    NavWorld::Get().AddAgent(*this);
}

void NavMeshAgent::OnDisable() {
    if (NavWorld* w = NavWorld::Current())
        w->RemoveAgent(*this);
}

// Once this returns true, callers may use NavWorld::Current(), its Crowd() and crowdIndex without
// further checks. Inactivity is tested first so that the message names that cause rather than the
// missing mesh.
bool NavMeshAgent::Usable(const char* call) const {
    if (!IsActiveAndEnabled()) {
        Log::Error(std::string(call) + " on the agent of \"" + Name() + "\": the agent is disabled or inactive", this);
        return false;
    }
    if (crowdIndex < 0 || NavWorld::Current() == nullptr || NavWorld::Current()->Crowd() == nullptr) {
        Log::Error(std::string(call) + " on the agent of \"" + Name() + "\": the agent is not on a navigation mesh",
                   this);
        return false;
    }
    return true;
}

bool NavMeshAgent::SetDestination(const Vector3& target) {
    if (!Usable("SetDestination"))
        return false;
    NavWorld& w = *NavWorld::Current();
    // Copying the crowd's filter keeps its other settings, while this agent's mask replaces the
    // include flags.
    dtQueryFilter filter = w.CrowdFilter();
    filter.setIncludeFlags(static_cast<unsigned short>(areaMask & 0xFFFF));
    // Wide agents search farther: radius 0.4 stays at 2 units, radius 1 gives 4.
    const float reach = std::max(2.0f, radius * 4.0f);
    Vector3 snapped;
    const dtPolyRef targetRef = w.Nearest(target, Vector3(reach, std::max(2.0f, height), reach), filter, snapped);
    if (targetRef == 0) {
        // Once per agent: one told to follow something that leaves the mesh now and then (a ball thrown high)
        // would otherwise warn again every time.
        if (!warnedOffMesh) {
            warnedOffMesh = true;
            Log::Warning("NavMeshAgent on \"" + Name() + "\": destination " + target.ToString(2) +
                             " is not near the navigation mesh; it was refused",
                         this);
        }
        return false;
    }
    dtCrowdAgent* ag = w.Crowd()->getEditableAgent(crowdIndex);
    // Plan the whole path now and hand the crowd a finished corridor: its own requests finish frames later.
    dtPolyRef path[NavWorld::kMaxPath];
    int count = 0;
    float end[3] = {snapped.x, snapped.y, snapped.z};
    // Starts from the polygon and position the crowd holds for the agent, not from the transform.
    // A failure here leaves the previous path untouched, because nothing has been written yet.
    const dtStatus status = w.Query()->findPath(ag->corridor.getFirstPoly(), targetRef, ag->npos, end, &filter, path,
                                                &count, NavWorld::kMaxPath);
    if (dtStatusFailed(status) || count == 0)
        return false;
    const bool isPartial = dtStatusDetail(status, DT_PARTIAL_RESULT) || path[count - 1] != targetRef;
    if (isPartial)
        w.Query()->closestPointOnPoly(path[count - 1], end, end, nullptr);
    ag->corridor.setCorridor(end, path, count);
    // The cached wall segments were gathered for the old corridor, so they are dropped to be
    // collected again.
    ag->boundary.reset();
    ++NavWorld::pathsPlanned;
    ag->partial = isPartial;
    // The crowd replans paths whose last polygon is not the target's; ending the request where the path ends
    // keeps a partial path from being replaced behind our back.
    ag->targetRef = path[count - 1];
    dtVcopy(ag->targetPos, end);
    ag->targetPathqRef = DT_PATHQ_INVALID;
    ag->targetReplan = false;
    ag->targetReplanTime = 0.0f;
    ag->targetState = DT_CROWDAGENT_TARGET_VALID;
    // On a partial path the crowd steers to end, but Destination() reports the snapped target.
    destination = snapped;
    hasPath = true;
    partial = isPartial;
    holding = false;
    return true;
}

Vector3 NavMeshAgent::Destination() const {
    if (crowdIndex < 0)
        return Vector3::PositiveInfinity();
    return hasPath ? destination : NextPosition();
}

float NavMeshAgent::RemainingDistance() const {
    if (!IsActiveAndEnabled())
        return 0.0f;
    if (crowdIndex < 0)
        return kInfinity;
    if (!hasPath)
        return 0.0f;
    // The route stops short of the target, so its length would understate the distance.
    if (partial)
        return kInfinity;
    return NavWorld::Current()->StraightPathLength(crowdIndex);
}

Vector3 NavMeshAgent::Velocity() const {
    if (crowdIndex < 0)
        return Vector3::Zero();
    return FromArray(NavWorld::Current()->Crowd()->getAgent(crowdIndex)->vel);
}

// Only records the override; Velocity() reads the crowd agent, so it still returns the old value
// right after this call.
void NavMeshAgent::SetVelocity(const Vector3& v) {
    if (!Usable("SetVelocity"))
        return;
    hasVelocityOverride = true;
    velocityOverride = v;
}

Vector3 NavMeshAgent::DesiredVelocity() const {
    if (crowdIndex < 0)
        return Vector3::Zero();
    return FromArray(NavWorld::Current()->Crowd()->getAgent(crowdIndex)->dvel);
}

void NavMeshAgent::SetIsStopped(bool value) {
    stopped = value;
    // Zeroing both velocities makes Velocity() and DesiredVelocity() report rest at once. The path
    // is kept, and off the mesh only the flag is stored.
    if (value && crowdIndex >= 0) {
        dtCrowdAgent* ag = NavWorld::Current()->Crowd()->getEditableAgent(crowdIndex);
        dtVset(ag->vel, 0, 0, 0);
        dtVset(ag->dvel, 0, 0, 0);
    }
}

bool NavMeshAgent::Warp(const Vector3& position) {
    // Usable() is not called here because it would refuse an agent that is off the mesh, which a
    // warp can still place.
    if (!IsActiveAndEnabled()) {
        Log::Error("Warp on the agent of \"" + Name() + "\": the agent is disabled or inactive", this);
        return false;
    }
    NavWorld& w = NavWorld::Get();
    const float reach = std::max(2.0f, radius * 4.0f);
    Vector3 point;
    if (!w.HasMesh() || w.Nearest(position, Vector3(reach, std::max(2.0f, height), reach), w.CrowdFilter(), point) == 0)
        return false;  // stays where it is, path and all
    return w.Place(*this, point);
}

void NavMeshAgent::ResetPath() {
    if (!Usable("ResetPath"))
        return;
    // The crowd target and the flags are cleared together; otherwise RemainingDistance() would
    // still measure a path the crowd has dropped.
    NavWorld::Current()->Crowd()->resetMoveTarget(crowdIndex);
    hasPath = partial = holding = false;
}

Vector3 NavMeshAgent::NextPosition() const {
    // Off the mesh there is no crowd agent to ask, so the transform supplies the position.
    if (crowdIndex < 0)
        return GetTransform()->Position();
    return FromArray(NavWorld::Current()->Crowd()->getAgent(crowdIndex)->npos);
}

}  // namespace engine
