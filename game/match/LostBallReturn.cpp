/*
 * Watches the level's balls on every physics step and puts those that have escaped back on the
 * court floor. Start records each ball with its starting position and radius, and collects the
 * fixed wall boxes; PhysicsStep relies on both lists. IsLost decides whether a ball has escaped,
 * and ReturnSpot picks where it goes. Both use WallAt, which tests a point against boxes enlarged
 * by a given distance, so a ball can be treated as a point.
 */
#include "game/match/LostBallReturn.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/scene/ProjectSettings.h"
#include "engine/scene/Transform.h"

ENGINE_REGISTER(LostBallReturn, "game.match") {
    Field("size", &LostBallReturn::size);
}

// The object marks the floor, so the box is raised by half its height: size 12, 6, 20 at the
// origin spans y 0 to 6, x -6 to 6 and z -10 to 10.
engine::Bounds LostBallReturn::Court() const {
    const engine::Vector3 floor = GetTransform()->Position();
    return engine::Bounds(floor + engine::Vector3(0.0f, size.y * 0.5f, 0.0f), size);
}

void LostBallReturn::Start() {
    // Leaving before the lists are filled also keeps PhysicsStep idle, since it then has no ball
    // to visit.
    if (!HasRoom()) {
        engine::Log::Error("LostBallReturn on \"" + GetGameObject()->Name() + "\": the court's size " +
                               size.ToString() + " is not above 0 on every axis, so no ball is brought back",
                           this);
        return;
    }
    for (BallController* ball : engine::FindObjectsOfType<BallController>()) {
        float radius = 0.0f;
        if (const auto* collider = ball->GetComponent<engine::Collider>()) {
            // The largest half-extent serves as the radius; a ball without a collider keeps 0 and
            // is handled as a point.
            const engine::Vector3 e = collider->Bounds().Extents();
            radius = std::max(e.x, std::max(e.y, e.z));
        }
        balls.push_back(WatchedBall{engine::Ref<BallController>(ball), ball->GetTransform()->Position(), radius});
    }
    const int wallLayer = engine::ProjectSettings::Current().NameToLayer("Wall");
    for (engine::BoxCollider* box : engine::FindObjectsOfType<engine::BoxCollider>()) {
        // Walls stand still: a box that moves with a body or only reports overlaps is no wall.
        if (box->GetGameObject()->Layer() == wallLayer && !box->isTrigger && box->AttachedRigidbody() == nullptr)
            walls.emplace_back(box);
    }
}

void LostBallReturn::PhysicsStep() {
    for (const WatchedBall& watched : balls) {
        BallController* ball = watched.ball.Get();
        if (ball == nullptr || ball->State() == BallState::InHand || !ball->GetGameObject()->ActiveInHierarchy())
            continue;
        if (!IsLost(ball->GetTransform()->Position()))
            continue;
        ball->ReturnTo(ReturnSpot(watched));
        ++returnCount;
    }
}

// The range test is written as a negated "inside", so a position holding NaN, which fails every
// comparison, also counts as lost. A centre exactly on the edge is lost as well.
bool LostBallReturn::IsLost(engine::Vector3 position) const {
    const engine::Bounds court = Court();
    const engine::Vector3 min = court.Min();
    const engine::Vector3 max = court.Max();
    // Half the ball may be in a wall or the floor (a hard bounce sinks it in for a moment); its centre may not.
    if (!(position.x > min.x && position.x < max.x && position.y > min.y && position.y < max.y && position.z > min.z &&
          position.z < max.z))
        return true;
    return WallAt(position, 0.0f) != nullptr;
}

const engine::BoxCollider* LostBallReturn::WallAt(engine::Vector3 position, float grow) const {
    for (const engine::Ref<engine::BoxCollider>& wall : walls) {
        const engine::BoxCollider* box = wall.Get();
        if (box == nullptr || !box->Enabled() || !box->GetGameObject()->ActiveInHierarchy())
            continue;
        // Testing in the box's own frame lets rotated walls work with plain per-axis comparisons.
        // A point exactly on a face is outside.
        const engine::Vector3 local = box->GetTransform()->InverseTransformPoint(position) - box->center;
        const engine::Vector3 half = HalfSize(*box, grow);
        if (std::fabs(local.x) < half.x && std::fabs(local.y) < half.y && std::fabs(local.z) < half.z)
            return box;
    }
    return nullptr;
}

engine::Vector3 LostBallReturn::HalfSize(const engine::BoxCollider& box, float grow) {
    // `grow` is a world distance; the box's own frame is scaled.
    const engine::Vector3 scale = box.GetTransform()->LossyScale();
    // With size 1, scale 4 and `grow` 0.5, the half is 0.5 + 0.125 = 0.625, which is 2.5 in the
    // world: half of 4 plus 0.5. An axis scaled to 0 gets no growth, which avoids a division by
    // zero.
    auto half = [grow](float size, float axisScale) {
        return std::fabs(size) * 0.5f + (axisScale != 0.0f ? grow / std::fabs(axisScale) : 0.0f);
    };
    return engine::Vector3(half(box.size.x, scale.x), half(box.size.y, scale.y), half(box.size.z, scale.z));
}

engine::Vector3 LostBallReturn::ReturnSpot(const WatchedBall& watched) const {
    const engine::Bounds court = Court();
    const engine::Vector3 min = court.Min();
    const engine::Vector3 max = court.Max();
    const engine::Vector3 at = watched.ball->GetTransform()->Position();
    // A radius of 0.25 gives 0.75, so on a court from -6 to 6 a ball at x 9 comes back at 5.25.
    const float keep = watched.radius + kEdgeClearance;
    // A court narrower than the clearance on both sides has its middle as the only spot.
    auto clamp = [keep](float v, float lo, float hi) {
        return lo + keep <= hi - keep ? engine::Mathf::Clamp(v, lo + keep, hi - keep) : (lo + hi) * 0.5f;
    };
    engine::Vector3 spot(clamp(at.x, min.x, max.x), min.y + watched.radius, clamp(at.z, min.z, max.z));
    // On an obstacle of the court: out past its nearest side, across the floor.
    if (const engine::BoxCollider* box = WallAt(spot, watched.radius)) {
        const engine::Transform* t = box->GetTransform();
        engine::Vector3 local = t->InverseTransformPoint(spot) - box->center;
        // Grown by slightly more than the radius used in the final WallAt test; without that
        // extra, rounding could leave the ball still counted as touching this obstacle.
        const engine::Vector3 half = HalfSize(*box, watched.radius + kObstacleClearance);
        // Leaves by the side with less depth left, in the box's own units: halves 1 and 2 with the
        // ball at x 0.8, z 0.5 leave 0.2 and 1.5, so x moves to 1. Height is not considered,
        // because the ball must stay on the floor.
        if (half.x - std::fabs(local.x) < half.z - std::fabs(local.z))
            local.x = local.x < 0.0f ? -half.x : half.x;
        else
            local.z = local.z < 0.0f ? -half.z : half.z;
        spot = t->TransformPoint(local + box->center);
        // A tilted box would shift the height on the way back to world space, so the floor height
        // is set again.
        spot.y = min.y + watched.radius;
    }
    // The push may have landed beyond the court's edge or in a second obstacle. No further push is
    // tried; the starting position is used instead.
    const bool clear =
        spot.x > min.x && spot.x < max.x && spot.z > min.z && spot.z < max.z && WallAt(spot, watched.radius) == nullptr;
    return clear ? spot : watched.start;
}
