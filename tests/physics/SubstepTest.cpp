#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/scene/Time.h"
#include "tests/physics/PhysicsTestSupport.h"

using engine::Vector3;
using physics_test::MakeBall;
using physics_test::MakeBox;

namespace {

engine::Rigidbody* Bouncy(engine::Rigidbody* ball) {
    auto* sphere = ball->GetComponent<engine::SphereCollider>();
    sphere->material.bounciness = 1.0f;
    sphere->material.dynamicFriction = sphere->material.staticFriction = 0.0f;
    return ball;
}

// A step's travel is split only where the ball would meet something; whatever the split, a fast ball thrown at
// a thin wall from any side and angle bounces off it rather than passing through or out of it.
TEST(Substeps, AFastBallBouncesOffAThinWallAtAnyAngleAndDistance) {
    const float thicknesses[] = {0.2f, 0.5f};
    const float speeds[] = {20.0f, 30.0f, 40.0f};
    const float angles[] = {0.0f, 30.0f, 60.0f};
    const float starts[] = {-3.0f, -3.37f, -5.81f};
    for (float t : thicknesses) {
        for (float speed : speeds) {
            for (float angle : angles) {
                for (float start : starts) {
                    test::SceneContext ctx;
                    engine::BoxCollider* wall = MakeBox(ctx, "Wall", Vector3(0, 0, 0), Vector3(t, 4, 60));
                    wall->material.bounciness = 1.0f;
                    wall->material.dynamicFriction = wall->material.staticFriction = 0.0f;
                    auto* ball = Bouncy(MakeBall(ctx, "Ball", Vector3(start, 0, 0), 0.25f));
                    const float rad = angle * 3.14159265f / 180.0f;
                    ball->SetVelocity(Vector3(std::cos(rad), 0, std::sin(rad)) * speed);
                    float deepest = -100.0f;
                    for (int frame = 0; frame < 60; ++frame) {
                        ctx.Step(1);
                        deepest = std::max(deepest, ball->GetTransform()->Position().x);
                    }
                    const std::string what = "wall " + std::to_string(t) + ", speed " + std::to_string(speed) +
                                             ", angle " + std::to_string(angle) + ", from " + std::to_string(start);
                    EXPECT_LT(deepest, -t / 2) << what << ": the centre sank past the wall's surface";
                    EXPECT_LT(ball->Velocity().x, 0.0f) << what << ": did not bounce back";
                    EXPECT_NEAR(ball->Velocity().Magnitude(), speed, speed * 0.02f) << what;
                }
            }
        }
    }
}

// Two fast balls flying at each other meet even where nothing else is near; a ball meets a slow kinematic box
// that steps into its way during the step.
TEST(Substeps, FastBallsMeetEachOtherAndAMovingObstacleInOpenSpace) {
    {
        test::SceneContext ctx;
        auto* a = Bouncy(MakeBall(ctx, "A", Vector3(-4.1f, 0, 0)));
        auto* b = Bouncy(MakeBall(ctx, "B", Vector3(4.1f, 0, 0)));
        a->SetVelocity(Vector3(30, 0, 0));
        b->SetVelocity(Vector3(-30, 0, 0));
        ctx.Step(20);
        EXPECT_LT(a->Velocity().x, 0.0f) << "the balls passed through each other";
        EXPECT_GT(b->Velocity().x, 0.0f);
        EXPECT_LT(a->GetTransform()->Position().x, b->GetTransform()->Position().x);
    }
    {
        test::SceneContext ctx;
        engine::GameObject* mover = ctx.Make("Mover");
        mover->GetTransform()->SetPosition(Vector3(0, 0, 1.0f));
        mover->AddComponent<engine::BoxCollider>()->size = Vector3(0.4f, 2, 0.6f);
        auto* body = mover->AddComponent<engine::Rigidbody>();
        body->isKinematic = true;
        body->useGravity = false;
        auto* ball = Bouncy(MakeBall(ctx, "Ball", Vector3(-6, 0, 0)));
        ball->SetVelocity(Vector3(30, 0, 0));
        // The box slides into the ball's line as the ball arrives.
        bool met = false;
        for (int frame = 0; frame < 30 && !met; ++frame) {
            const float z = std::max(0.0f, 1.0f - 5.0f * engine::Time::ScaledTime());
            body->MovePosition(Vector3(0, 0, z));
            ctx.Step(1);
            met = ball->Velocity().x < 0.0f;
        }
        EXPECT_TRUE(met) << "the ball passed through the box";
        EXPECT_LT(ball->GetTransform()->Position().x, 0.0f);
    }
}

}  // namespace
