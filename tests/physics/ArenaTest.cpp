/*
 * Shoots a frictionless, fully bouncy ball round a closed square arena and checks that it neither
 * passes a wall nor gains or loses speed. Each of the three directions gets a fresh scene with a
 * floor, four walls, a ball and a recorder that counts contacts. The scene then advances one frame
 * at a time, so position and speed are checked after each frame and not just at the end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/Physics.h"
#include "tests/physics/PhysicsTestSupport.h"

using engine::Vector3;
using physics_test::MakeBall;
using physics_test::MakeBox;

namespace {

constexpr float kHalf = 10.0f;  // inner half size of the arena

void Wall(test::SceneContext& ctx, const Vector3& position, const Vector3& size) {
    auto* wall = MakeBox(ctx, "Wall", position, size);
    wall->material.bounciness = 1.0f;
    wall->material.dynamicFriction = wall->material.staticFriction = 0.0f;
}

// Walls half a unit thick, as the levels have them.
void BuildArena(test::SceneContext& ctx) {
    MakeBox(ctx, "Floor", Vector3(0, -0.5f, 0), Vector3(2 * kHalf + 2, 1, 2 * kHalf + 2));
    const float t = 0.5f;
    // The centre sits t / 2 beyond kHalf, which puts the inner face exactly at 10. The length of
    // 21 covers the wall thickness at both ends, so the corners are closed.
    Wall(ctx, Vector3(kHalf + t / 2, 1, 0), Vector3(t, 2, 2 * kHalf + 2 * t));
    Wall(ctx, Vector3(-kHalf - t / 2, 1, 0), Vector3(t, 2, 2 * kHalf + 2 * t));
    Wall(ctx, Vector3(0, 1, kHalf + t / 2), Vector3(2 * kHalf + 2 * t, 2, t));
    Wall(ctx, Vector3(0, 1, -kHalf - t / 2), Vector3(2 * kHalf + 2 * t, 2, t));
}

TEST(ArenaTest, AThirtyUnitBallBouncesForAMinuteWithoutLeavingOrLosingSpeed) {
    const Vector3 directions[] = {Vector3(1, 0, 0.37f), Vector3(0.2f, 0, -1), Vector3(-1, 0, -1)};
    for (const Vector3& dir : directions) {
        test::SceneContext ctx;
        BuildArena(ctx);
        auto* ball = MakeBall(ctx, "Ball", Vector3(0, 0.5f, 0), 0.25f);
        auto* sphere = ball->GetComponent<engine::SphereCollider>();
        sphere->material.bounciness = 1.0f;
        sphere->material.dynamicFriction = sphere->material.staticFriction = 0.0f;
        ball->angularDrag = 0.0f;
        // At 30 u/s a 0.02 s step moves the ball 0.6, more than the 0.5 thickness of a wall.
        // Without gravity and with a flat direction it stays 0.25 clear of the floor.
        ball->SetVelocity(dir.Normalized() * 30.0f);
        auto* log = physics_test::Record(ball);

        float slowest = 30.0f;
        float fastest = 30.0f;
        for (int frame = 0; frame < 60 * 60; ++frame) {
            ctx.Step(1);
            const Vector3 p = ball->GetTransform()->Position();
            ASSERT_LT(std::fabs(p.x), kHalf) << "left the arena at frame " << frame;
            ASSERT_LT(std::fabs(p.z), kHalf) << "left the arena at frame " << frame;
            const float speed = ball->Velocity().Magnitude();
            slowest = std::min(slowest, speed);
            fastest = std::max(fastest, speed);
        }
        EXPECT_GT(slowest, 29.5f);
        EXPECT_LT(fastest, 30.5f);
        // In the first direction x changes at about 28.1 u/s over the 19.5 units open to the
        // centre, so a minute gives roughly 86 hits on the x walls alone.
        EXPECT_GT(log->contacts.size(), 50u);  // every wall hit begins a contact
    }
}

}  // namespace
