/*
 * Drives a rigid body and an animation controller from the keyboard. Start fills the references,
 * and Update then runs the ground test, whose result gates walking, strafing and jumping but not
 * turning. Each movement step replaces the velocity set by an earlier one in the same frame, so
 * the order of the steps decides which key wins. The controller's "run" flag also carries the
 * Shift state from one frame to the next.
 */
#include "game/demo/charactermove.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/math/Random.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"

ENGINE_REGISTER(charactermove, "game.demo") {}

namespace {

// Parameter and state names are hashed once here and have to match the names in the animation
// controller.
const std::int32_t kIdle = engine::Animator::StringToHash("idle");
const std::int32_t kGrounded = engine::Animator::StringToHash("grounded");
const std::int32_t kWalk = engine::Animator::StringToHash("walk");
const std::int32_t kTurn = engine::Animator::StringToHash("turn");
const std::int32_t kRun = engine::Animator::StringToHash("run");
const std::int32_t kStrafe = engine::Animator::StringToHash("strafe");
const std::int32_t kJumpState = engine::Animator::StringToHash("TK_IP_jump");
const std::int32_t kRunJumpState = engine::Animator::StringToHash("TK_IP_runjump");

// Where the four ground rays start, relative to the character's position in world axes.
constexpr engine::Vector3 kRayOffsets[] = {
    {0.1f, 0.05f, 0.1f}, {0.075f, 0.05f, -0.02f}, {-0.1f, 0.05f, 0.08f}, {-0.1f, 0.05f, -0.05f}};

}  // namespace

void charactermove::Start() {
    anim = GetComponent<engine::Animator>();
    rigid = GetComponent<engine::Rigidbody>();
    trans = GetTransform();
    // Until Start has run, JumpForce() returns 0.
    jumpforce = 100.0f;
}

// Casts the rays one after another and stops at the first hit on something foreign. Each ray
// starts 0.05 above the character's position and is 0.1 long, so it reaches 0.05 below that
// position.
bool charactermove::GroundTest() const {
    const engine::Vector3 position = trans->Position();
    constexpr int kHits = 4;
    // Several slots per ray leave room for the character's own colliders next to the floor; with a
    // single slot, an own collider could take the place of the ground hit. Hits beyond the fourth
    // are not seen.
    engine::RaycastHit hits[kHits];
    for (const engine::Vector3& offset : kRayOffsets) {
        const int count =
            engine::Physics::RaycastNonAlloc(position + offset, engine::Vector3::Down(), hits, kHits, kGroundRayLength);
        for (int i = 0; i < count; ++i) {
            // The character's own collider is no ground.
            if (hits[i].transform != nullptr && !hits[i].transform->IsChildOf(*trans))
                return true;
        }
    }
    return false;
}

void charactermove::Update() {
    engine::Animator* animator = anim.Get();
    engine::Rigidbody* body = rigid.Get();
    // Checked every frame, because a component may be destroyed after Start; the flag keeps the
    // warning from repeating.
    if (animator == nullptr || body == nullptr || !trans) {
        if (!warned) {
            warned = true;
            engine::Log::Warning(Name() +
                                     ": charactermove needs an Animator and a Rigidbody on its object; it does "
                                     "nothing",
                                 this);
        }
        return;
    }
    animator->SetInteger(kIdle, engine::Random::Range(0, 1200));

    // Has to come before the movement and jump steps, which all use this frame's result.
    gr = GroundTest();
    animator->SetBool(kGrounded, gr);

    const float walk = engine::Input::GetAxisRaw("Vertical");
    animator->SetFloat(kWalk, walk);
    // "run" still holds last frame's Left Shift here: a run starts one frame after the key.
    const bool run = animator->GetBool(kRun);
    const engine::Vector3 forward = trans->Forward();
    // In the air no velocity is written, so a jump keeps its momentum and W or S cannot steer it.
    if (engine::Input::GetKey(engine::KeyCode::W) && gr)
        body->SetVelocity(forward * (run ? kRunSpeed : kWalkSpeed));
    // Comes after W, so with both keys held the backward velocity remains. Walking back is as fast
    // as walking forward, but running back is slower: 1.5 against 2.
    if (engine::Input::GetKey(engine::KeyCode::S) && gr)
        body->SetVelocity(forward * -(run ? kRunBackSpeed : kWalkSpeed));

    animator->SetFloat(kTurn, engine::Input::GetAxisRaw("Horizontal"));
    // Scaled by the frame time because the rotation is applied directly, unlike the velocities,
    // which are already per second. A and D together cancel out.
    const float turnStep = kTurnSpeed * engine::Time::DeltaTime();
    if (engine::Input::GetKey(engine::KeyCode::A))
        trans->Rotate(engine::Vector3::Up(), -turnStep, engine::Space::Self);
    if (engine::Input::GetKey(engine::KeyCode::D))
        trans->Rotate(engine::Vector3::Up(), turnStep, engine::Space::Self);

    animator->SetBool(kRun, engine::Input::GetKey(engine::KeyCode::LeftShift));
    // Read after the set, so strafes and jumps follow this frame's Shift, while W and S above used
    // the previous one.
    const bool running = animator->GetBool(kRun);

    const bool strafeRight = engine::Input::GetKey(engine::KeyCode::E);
    const bool strafeLeft = engine::Input::GetKey(engine::KeyCode::Q);
    if (strafeRight || strafeLeft) {
        const engine::Vector3 right = trans->Right();
        // Requires the vertical axis to be exactly 0, so a strafe never replaces the velocity of a
        // walk.
        if (strafeRight && gr && walk == 0.0f) {
            // The sign carries the side and the size the gait: 2 is a running strafe to the right,
            // -1 a walking one to the left.
            animator->SetFloat(kStrafe, running ? 2.0f : 1.0f);
            body->SetVelocity(right * (running ? kRunStrafeSpeed : kWalkSpeed));
        }
        // With E and Q both held this step runs last, so the left strafe wins.
        if (strafeLeft && gr && walk == 0.0f) {
            animator->SetFloat(kStrafe, running ? -2.0f : -1.0f);
            body->SetVelocity(right * -(running ? kRunStrafeSpeed : kWalkSpeed));
        }
    } else {
        // Reached only with both strafe keys up; a key held while walking or in the air leaves the
        // parameter at its last value.
        animator->SetFloat(kStrafe, 0.0f);
    }

    // True only in the frame the key goes down, so holding Space does not repeat the jump.
    if (engine::Input::GetKeyDown(engine::KeyCode::Space) && gr) {
        // Standing still or moving backward gives a jump straight up, of strength 110 with a
        // jumpforce of 100.
        if (walk <= 0.0f) {
            animator->Play(kJumpState);
            body->AddForce(engine::Vector3::Up() * (jumpforce * 1.1f), engine::ForceMode::Acceleration);
        }
        if (walk > 0.0f) {
            animator->Play(kRunJumpState);
            // With a jumpforce of 100 and a level forward direction, a running jump pushes 100
            // forward and 200 up, and a walking one 45 forward and 135 up, which is weaker and
            // steeper.
            const engine::Vector3 jump = running ? (forward + engine::Vector3(0.0f, 2.0f, 0.0f)) * jumpforce
                                                 : (forward + engine::Vector3(0.0f, 3.0f, 0.0f)) * (jumpforce * 0.45f);
            body->AddForce(jump, engine::ForceMode::Acceleration);
        }
    }
}
