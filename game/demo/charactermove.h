#pragma once

#include <cstdint>

#include "engine/animation/Animator.h"
#include "engine/core/Ref.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

/// Walks, runs, strafes, turns and jumps a humanoid demo character with a rigid body and an animation
/// controller from the keyboard: W and S walk forward and back (Left Shift runs, from the frame after it goes
/// down), A and D turn, E and Q strafe while not walking, Space jumps while grounded. Movement sets the body's
/// velocity outright. The controller gets "idle" (a random variation), "grounded", "walk", "turn", "run" and
/// "strafe" every frame, and the states "TK_IP_jump" and "TK_IP_runjump" are played for jumps.
///
/// Grounded means one of four short rays below the feet hits something other than the character itself.
/// Without an animation controller or a rigid body it warns once and does nothing.
class charactermove : public engine::Component {
    ENGINE_TYPE(charactermove, engine::Component)
public:
    /// True when the ground test of this frame hit.
    bool Grounded() const { return gr; }
    /// The jump strength (set at start).
    float JumpForce() const { return jumpforce; }

    /// Walking speed, world units per second.
    static constexpr float kWalkSpeed = 0.625f;
    /// Running speed forward, and backward.
    static constexpr float kRunSpeed = 2.0f;
    static constexpr float kRunBackSpeed = 1.5f;
    /// Strafing speed while running.
    static constexpr float kRunStrafeSpeed = 1.2f;
    /// Turning speed, degrees per second.
    static constexpr float kTurnSpeed = 90.0f;
    /// Length of the ground rays.
    static constexpr float kGroundRayLength = 0.1f;

protected:
    /// Takes the collaborators from its own object.
    void Start() override;
    /// One frame of keyboard movement.
    void Update() override;

private:
    bool GroundTest() const;

    engine::Ref<engine::Animator> anim;
    engine::Ref<engine::Rigidbody> rigid;
    engine::Ref<engine::Transform> trans;
    float jumpforce = 0.0f;
    bool gr = false;
    bool warned = false;
};
