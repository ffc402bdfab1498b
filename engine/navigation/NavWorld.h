#pragma once

// Private to engine/navigation: the Detour mesh, query and crowd behind NavMesh and NavMeshAgent.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <vector>

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include "engine/math/Vector3.h"
#include "engine/scene/Scene.h"

namespace engine {

class NavMeshAgent;

/// The one navigation state of the process: at most one mesh, its query object and the crowd of live agents.
/// Made on first use; dropped when the runtime resets.
class NavWorld {
public:
    /// Most agents on one mesh; more are reported and stay off the mesh.
    static constexpr int kMaxAgents = 512;
    /// The crowd's first room. The crowd walks every slot each frame, used or not, so it starts with what an
    /// arena holds and doubles (moving its agents over) when one more comes.
    static constexpr int kFirstCrowdRoom = 32;
    /// The room a new crowd gets for `agents` agents.
    static int RoomFor(std::size_t agents) {
        return std::min(std::max(kFirstCrowdRoom, static_cast<int>(std::bit_ceil(agents))), kMaxAgents);
    }
    /// Largest path a request plans, in polygons.
    static constexpr int kMaxPath = 256;

    static NavWorld& Get();
    static NavWorld* Current();
    static void Drop();
    ~NavWorld();

    /// Takes over Detour tile data (or clears the mesh with null), recording the scene that owns it (none for
    /// meshes baked directly). Live agents are placed on the new mesh.
    void SetMesh(unsigned char* data, int size, Scene owner);
    bool HasMesh() const { return mesh != nullptr; }
    /// Drops a mesh whose scene was unloaded.
    void DropStaleMesh();

    void AddAgent(NavMeshAgent& agent);
    void RemoveAgent(NavMeshAgent& agent);
    /// Places the agent on the nearest mesh point of `position` (or takes it off when there is none).
    bool Place(NavMeshAgent& agent, const Vector3& position);
    /// Moves the agents for `dt` seconds and writes their transforms.
    void Update(float dt);

    /// Nearest polygon to `p` within the box of `halfExtents`, with `outPoint` on it; 0 when none.
    dtPolyRef Nearest(const Vector3& p, const Vector3& halfExtents, const dtQueryFilter& filter,
                      Vector3& outPoint) const;
    dtNavMeshQuery* Query() const { return query; }
    dtCrowd* Crowd() const { return crowd; }
    const dtQueryFilter& CrowdFilter() const { return *crowd->getFilter(0); }

    /// The agent's path length to its target along the corridor (0 once it has arrived); +infinity without one.
    float StraightPathLength(int crowdIndex) const;

    /// Slots in the crowd now.
    int CrowdRoom() const { return crowdRoom; }

    /// Paths planned by NavMeshAgent::SetDestination since the program started.
    static inline long long pathsPlanned = 0;

private:
    dtCrowd* MakeCrowd(int room) const;
    /// Doubles the crowd's room (up to kMaxAgents), moving every agent over with its path; false when full.
    bool GrowCrowd();
    void ApplyParams(NavMeshAgent& agent);
    void WriteTransform(NavMeshAgent& agent, float dt);

    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtCrowd* crowd = nullptr;
    int crowdRoom = 0;
    Scene owner;
    bool ownedByScene = false;
    std::vector<NavMeshAgent*> agents;
};

}  // namespace engine
