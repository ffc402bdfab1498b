#include "game/match/BallThrower.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/platform/Audio.h"
#include "engine/render/DebugDraw.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

ENGINE_REGISTER(BallThrower, "game.match") {}

void BallThrower::OnCreate() {
    engine::GameObject* go = GetGameObject();
    coll = go->GetComponent<engine::CapsuleCollider>();
    animator = go->GetComponentInChildren<engine::Animator>(true);
    lineRenderer = go->GetComponentInChildren<engine::LineRenderer>(true);
    wallLayer = engine::LayerMask::GetMask({"Wall"});
    if (lineRenderer) {
        // Room for the longest path up front: a path that gains a reflection later must not allocate mid-match.
        lineRenderer->SetPositionCount(kMaxTrajectoryPoints);
        lineRenderer->SetPositionCount(0);
    }
    if (!coll)
        engine::Log::Error("BallThrower on \"" + go->Name() + "\": the character has no CapsuleCollider", this);
    if (animator) {
        hands[0] = animator->GetBoneTransform(engine::HumanBodyBones::LeftHand);
        hands[1] = animator->GetBoneTransform(engine::HumanBodyBones::RightHand);
    } else {
        engine::Log::Error("BallThrower on \"" + go->Name() + "\": the character has no Animator", this);
    }
    if (!hands[0] || !hands[1])
        engine::Log::Error("BallThrower on \"" + go->Name() +
                               "\": the rig has no LeftHand and RightHand bones; the ball is held at the chest",
                           this);
    engine::GameObject* anchor = engine::GameObject::CreateIn(go->GetScene(), "BallParent");
    anchor->GetTransform()->SetParent(GetTransform(), true);
    // The held ball is parented here in the middle of a match.
    anchor->GetTransform()->ReserveChildren(1);
    ballParentObject = anchor;
}

engine::Vector3 BallThrower::ChestPoint() const {
    const float height = coll ? coll->height : 0.0f;
    return GetTransform()->Position() + GetTransform()->Up() * (height * 0.5f);
}

void BallThrower::Update() {
    engine::Transform* self = GetTransform();
    if (ballParentObject) {
        engine::Vector3 sum;
        int count = 0;
        for (const engine::Ref<engine::Transform>& hand : hands) {
            if (hand) {
                sum = sum + hand->Position();
                ++count;
            }
        }
        const engine::Vector3 middle = count > 0 ? sum / static_cast<float>(count) : ChestPoint();
        const engine::Vector3 anchor = middle + self->Forward();
        // A held ball stays out of the walls too, or a thrower standing against one holds it out of sight.
        ballParentObject->GetTransform()->SetPosition(
            holdingBall && ballController ? ShortOfWalls(anchor, *ballController) : anchor);
    }
    if (!lineRenderer)
        return;
    if (!holdingBall) {
        lineRenderer->SetPositionCount(0);
        return;
    }
    if (engine::Time::FrameCount() % 5 == 0) {
        lineRenderer->SetPositions(BallTrajectory());
    } else if (lineRenderer->PositionCount() >= 1) {
        lineRenderer->SetPosition(0, ChestPoint());
    }
}

std::span<const engine::Vector3> BallThrower::BallTrajectory() {
    engine::Vector3 origin = ChestPoint();
    engine::Vector3 dir = GetTransform()->Forward();
    trajectoryCount = 0;
    trajectory[trajectoryCount++] = origin;
    float travelled = 0.0f;
    do {
        const float range = kTrajectoryLength - travelled;
        engine::RaycastHit hit;
        if (!engine::Physics::Raycast(origin, dir, hit, range, wallLayer.value)) {
            trajectory[trajectoryCount++] = origin + dir * range;
            break;
        }
        trajectory[trajectoryCount++] = hit.point;
        dir = engine::Vector3::Reflect(hit.point - origin, hit.normal).Normalized();
        origin = hit.point;
        travelled += hit.distance;
    } while (travelled < kTrajectoryLength && trajectoryCount < kMaxTrajectoryPoints);
    return {trajectory.data(), static_cast<std::size_t>(trajectoryCount)};
}

void BallThrower::OnContact(const engine::Collision& collision) {
    if (!collision.gameObject)
        return;
    auto* ball = collision.gameObject->GetComponent<BallController>();
    if (ball == nullptr)
        return;
    // The thrower's own ball is the only one it ever uses: taking another would freeze that one where it lies
    // and pull the own ball into the hands from wherever it is.
    if (ballController && ballController.Get() != ball)
        return;
    if (ball->Pickup(GetTransform()))
        Hold(*ball);
}

void BallThrower::PhysicsStep() {
    // Pickups are tried when a contact begins. The own ball refused then (thrown less than half a second ago)
    // that stays against its thrower, say in a corner, begins no other contact, and the thrower would stand
    // beside it unarmed for the rest of the level.
    // A ball that has only just come into touch is left to the contact it begins.
    BallController* own = ballController.Get();
    if (holdingBall || own == nullptr || own->State() == BallState::InHand || !Touches(*own)) {
        touchingSteps = 0;
        return;
    }
    if (++touchingSteps > kLatePickupSteps && own->Pickup(GetTransform()))
        Hold(*own);
}

bool BallThrower::Touches(const BallController& ball) const {
    const engine::CapsuleCollider* capsule = coll.Get();
    const engine::Collider* ballCollider = ball.GetComponent<engine::Collider>();
    if (capsule == nullptr || ballCollider == nullptr || !capsule->Enabled() || !ballCollider->Enabled())
        return false;
    const engine::Transform* self = GetTransform();
    const engine::Vector3 scale = self->LossyScale();
    const float radius =
        std::fabs(capsule->radius) * std::max(std::fabs(scale.x), std::max(std::fabs(scale.y), std::fabs(scale.z)));
    engine::Vector3 axis;
    axis[std::clamp(capsule->direction, 0, 2)] =
        std::max(0.0f, std::fabs(capsule->height) * 0.5f - std::fabs(capsule->radius));
    const engine::Vector3 a = self->TransformPoint(capsule->center - axis);
    const engine::Vector3 b = self->TransformPoint(capsule->center + axis);
    const engine::Vector3 centre = ball.GetTransform()->Position();
    const engine::Vector3 ab = b - a;
    const float length = ab.SqrMagnitude();
    const float t = length > 0.0f ? engine::Mathf::Clamp01(engine::Vector3::Dot(centre - a, ab) / length) : 0.0f;
    const engine::Vector3 extents = ballCollider->Bounds().Extents();
    const float reach = radius + std::max(extents.x, std::max(extents.y, extents.z)) + kTouchSlack;
    return (centre - (a + ab * t)).SqrMagnitude() <= reach * reach;
}

void BallThrower::Hold(BallController& ball) {
    if (!ballController)
        ballController = &ball;
    if (animator)
        animator->SetBool(hash_haveBall, true);
    holdingBall = true;
    engine::Audio::Play(engine::SoundEffect::Pickup, GetTransform()->Position(), 0.7f);
    if (ballParentObject) {
        engine::Transform* held = ballController->GetTransform();
        held->SetParent(ballParentObject->GetTransform(), true);
        held->SetLocalPosition(engine::Vector3::Zero());
    }
}

void BallThrower::ThrowBall() {
    if (!holdingBall || throwing)
        return;
    throwing = true;
    if (animator)
        animator->SetTrigger(hash_Throw);
}

void BallThrower::Released() {
    // An animation that releases without a ball in the hands has nothing to throw.
    if (!holdingBall || !ballController)
        return;
    engine::Transform* ball = ballController->GetTransform();
    ball->SetParent(nullptr, true);
    ball->SetPosition(ShortOfWalls(ball->Position(), *ballController));
    ballController->Throw(GetTransform()->Forward());
    engine::Audio::Play(engine::SoundEffect::Throw, GetTransform()->Position(), 0.8f);
    holdingBall = false;
    if (animator)
        animator->SetBool(hash_haveBall, false);
    throwing = false;
}

engine::Vector3 BallThrower::ShortOfWalls(engine::Vector3 hand, const BallController& ball) const {
    const engine::Collider* collider = ball.GetComponent<engine::Collider>();
    if (collider == nullptr)
        return hand;
    // The hand anchor is a unit ahead of the hands, and the hands reach out in the throw: a thrower against a
    // wall or a block would hold the ball inside it, or beyond a thin one, and let go of it there, where the
    // physics pushes it out on whichever side is nearer, often beyond the court. Sweep the ball from the body's
    // axis to the hand and keep it just short of the first wall on the way.
    const engine::Vector3 extents = collider->Bounds().Extents();
    const float radius = std::max(extents.x, std::max(extents.y, extents.z));
    const engine::Vector3 body = ChestPoint();
    const engine::Vector3 reach = hand - body;
    const float distance = reach.Magnitude();
    engine::RaycastHit hit;
    if (radius <= 0.0f || distance <= 0.0f ||
        !engine::Physics::SphereCast(body, radius, reach, hit, distance, wallLayer.value))
        return hand;
    return body + reach * (std::max(0.0f, hit.distance - kReleaseClearance) / distance);
}

bool BallThrower::ReceiveMessage(std::string_view method, const engine::MessageArg& /*arg*/) {
    if (method != "Released")
        return false;
    Released();
    return true;
}

void BallThrower::OnDebugDraw() {
    if (!engine::DebugDraw::Active())
        return;
    if (ballParentObject) {
        engine::DebugDraw::SetColor(engine::Color(1, 0, 0, 1));
        engine::DebugDraw::WireSphere(ballParentObject->GetTransform()->Position(), 0.5f);
    }
    const std::span<const engine::Vector3> path = BallTrajectory();
    for (std::size_t i = 1; i < path.size(); ++i)
        engine::DebugDraw::Line(path[i - 1], path[i], engine::Color(0, 1, 0, 1));
}
