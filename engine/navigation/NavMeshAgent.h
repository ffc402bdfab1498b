#pragma once

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace engine {

/// Moves its object over the navigation mesh to a destination, steering around walls and other agents.
///
/// Agents move in the Navigation phase of each frame and write their transform's position (and, with
/// updateRotation, its facing). Enabling the agent places it on the nearest mesh point at once, inside the
/// enable hook, so a destination set right after is accepted. Disabling it or deactivating its object takes it
/// off the mesh and discards its path; calls made meanwhile log an error and do nothing.
///
/// Paths are planned inside SetDestination, so a path is never pending when game code reads it. Arrival is the
/// caller's test (RemainingDistance() <= stoppingDistance); the agent itself stops within its stopping distance.
class NavMeshAgent final : public Component {
    ENGINE_TYPE(NavMeshAgent, Component)
public:
    ~NavMeshAgent() override;

    /// Top speed, units per second.
    float speed = 3.5f;
    /// Turning speed of the automatic rotation, degrees per second.
    float angularSpeed = 120.0f;
    /// Largest change of velocity per second.
    float acceleration = 8.0f;
    /// The agent stops steering once its remaining distance is at most this.
    float stoppingDistance = 0.0f;
    /// Slowing down before the end of the path. The crowd always brakes over the last two radii; this flag is
    /// kept for scene files and has no further effect.
    bool autoBraking = true;
    /// Radius used to keep clear of other agents.
    float radius = 0.5f;
    /// Height of the agent.
    float height = 2.0f;
    /// Height of the transform above the mesh surface.
    float baseOffset = 0.0f;
    /// Turn the transform toward the direction of travel.
    bool updateRotation = true;
    /// Write the simulated position to the transform.
    bool updatePosition = true;
    /// Kept for scene files; paths are replanned whenever the crowd finds them blocked.
    bool autoRepath = true;
    /// Areas the agent's destination may snap to.
    int areaMask = -1;

    /// Snaps `target` to the nearest walkable point nearby and plans a path there. False, with nothing
    /// requested, when no walkable point is near; an error and false when the agent is disabled, inactive or
    /// not on a mesh.
    bool SetDestination(const Vector3& target);
    /// The snapped destination while the agent has a path; its own mesh position without one; +infinity when
    /// it is not on a mesh.
    Vector3 Destination() const;
    /// Length of the path still ahead: 0 without a path, +infinity when the path does not reach the target or
    /// the agent is not on a mesh.
    float RemainingDistance() const;
    /// True while the agent has a path.
    bool HasPath() const { return hasPath; }
    /// Always false: requests are answered inside SetDestination.
    bool PathPending() const { return false; }
    /// True when the path ends short of the destination (the destination cannot be reached).
    bool IsPathPartial() const { return hasPath && partial; }
    /// True while the agent is placed on a navigation mesh.
    bool IsOnNavMesh() const { return crowdIndex >= 0; }
    /// Current velocity.
    Vector3 Velocity() const;
    /// Overrides the steering for the coming navigation update only.
    void SetVelocity(const Vector3& v);
    /// The velocity the steering asks for.
    Vector3 DesiredVelocity() const;
    /// A stopped agent keeps its path but does not move.
    bool IsStopped() const { return stopped; }
    /// Stops or resumes the agent.
    void SetIsStopped(bool value);
    /// Moves the agent to the nearest walkable point of `position` at once; its path is cleared. False when
    /// no walkable point is near.
    bool Warp(const Vector3& position);
    /// Clears the path: the agent stops steering; RemainingDistance() is 0.
    void ResetPath();
    /// The agent's position on the mesh (where the transform goes when updatePosition is on).
    Vector3 NextPosition() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavWorld;
    bool Usable(const char* call) const;

    int crowdIndex = -1;
    bool hasPath = false;
    bool partial = false;
    bool stopped = false;
    bool holding = false;  // within the stopping distance: steering paused, path kept
    bool hasVelocityOverride = false;
    bool warnedOffMesh = false;
    Vector3 destination;
    Vector3 velocityOverride;
    Vector3 overrideFrom;
};

}  // namespace engine
