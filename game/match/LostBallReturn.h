#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vector3.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Component.h"
#include "game/match/BallController.h"

/// Brings a ball that has left the court back onto it as a free ball, so that its owner can fetch it again.
///
/// The court is the box of `size` standing on this object's position: centred on it in x and z, from its
/// height (the floor) up. A ball that is not held is lost when its centre leaves that box (through or over a
/// wall, or below the floor) or lies inside one of the level's wall boxes. It is put back at rest on the floor,
/// at the nearest spot of the court a little clear of the walls and just outside the nearest side of an
/// obstacle standing there, or where it lay when the level started if even that spot is taken; it keeps its
/// owner. The balls and walls are the ones live at start.
class LostBallReturn : public engine::Component {
    ENGINE_TYPE(LostBallReturn, engine::Component)
public:
    /// Room kept between a returned ball and the court's edge.
    static constexpr float kEdgeClearance = 0.5f;
    /// Room kept between a ball put out of an obstacle on the court and that obstacle.
    static constexpr float kObstacleClearance = 0.05f;

    /// The court in world space.
    engine::Bounds Court() const;
    /// How many times a ball was brought back so far.
    int ReturnCount() const { return returnCount; }
    /// True when a ball whose centre is at `position` is lost: outside the court or inside a wall box.
    bool IsLost(engine::Vector3 position) const;
    /// True when every side of the court is longer than 0 (a court without room keeps nothing).
    bool HasRoom() const { return size.x > 0.0f && size.y > 0.0f && size.z > 0.0f; }

protected:
    void Start() override;
    void PhysicsStep() override;

private:
    struct WatchedBall {
        engine::Ref<BallController> ball;
        engine::Vector3 start;
        float radius = 0.0f;
    };

    const engine::BoxCollider* WallAt(engine::Vector3 position, float grow) const;
    static engine::Vector3 HalfSize(const engine::BoxCollider& box, float grow);
    engine::Vector3 ReturnSpot(const WatchedBall& watched) const;

    engine::Vector3 size = engine::Vector3(12.0f, 6.0f, 20.0f);
    std::vector<WatchedBall> balls;
    std::vector<engine::Ref<engine::BoxCollider>> walls;
    int returnCount = 0;
};
