/*
 * Compares the pose drawn for a moving body with the pose that physics last stepped it to. Glider
 * prepares a body in steady motion with a child marker, and DrawnX asks for the interpolated pose
 * of either one. Steady motion must look even from frame to frame, while a teleport or
 * switched-off interpolation must give the plain transform.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/physics/Rigidbody.h"
#include "engine/render/InterpolatedPose.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "tests/physics/PhysicsTestSupport.h"

using engine::Quaternion;
using engine::Vector3;

namespace {

// A ball gliding at 6 u/s with no gravity or drag, and a child marker half a unit above it.
struct Glider {
    test::SceneContext ctx;
    engine::Rigidbody* body = nullptr;
    engine::Transform* marker = nullptr;
    Glider() {
        body = physics_test::MakeBall(ctx, "Ball", Vector3(0, 1, 0));
        // Gravity and drag go before the first frame runs: any loss of speed would make the drawn
        // distance per frame uneven.
        body->useGravity = false;
        body->drag = 0;
        marker = ctx.Make("Marker", body->GetGameObject())->GetTransform();
        marker->SetLocalPosition(Vector3(0, 0.5f, 0));
        ctx.Step(1);
        body->SetVelocity(Vector3(6, 0, 0));
        // The body is already under way when a test begins to measure.
        ctx.Step(3);
    }
    // Only x is returned, as the glide runs along x and the marker's offset is purely vertical.
    float DrawnX(const engine::Transform& t) const {
        Vector3 p;
        Quaternion q;
        engine::InterpolatedPose::Of(t, p, q);
        return p.x;
    }
};

// Physics steps every 0.02 s under 1/60 s frames: one frame in six has no step.
TEST(InterpolatedPose, ABodyMovingSteadilyIsDrawnMovingEveryFrameByTheSameAmountAndItsChildrenWithIt) {
    Glider g;
    std::vector<float> drawn, stepped;
    for (int frame = 0; frame < 24; ++frame) {
        g.ctx.Step(1);
        drawn.push_back(g.DrawnX(*g.body->GetTransform()));
        stepped.push_back(g.body->GetTransform()->Position().x);
        EXPECT_NEAR(g.DrawnX(*g.marker), drawn.back(), 1e-5f) << "the child moves with its body";
    }
    int stillFrames = 0;
    for (std::size_t i = 1; i < drawn.size(); ++i) {
        // At 6 u/s a frame should show 0.1, whereas the stepped pose moves by 0.12 or not at all.
        EXPECT_NEAR(drawn[i] - drawn[i - 1], 6.0f / 60.0f, 1e-3f) << "frame " << i;
        if (std::fabs(stepped[i] - stepped[i - 1]) < 1e-6f)
            ++stillFrames;
    }
    // The 24 frames last 0.4 s and hold about 20 steps, so some four frames have none. Three
    // leaves room for one falling on the first frame, which has no predecessor to compare with.
    EXPECT_GE(stillFrames, 3) << "the stepped pose alone stands still in some frames";
}

TEST(InterpolatedPose, ATeleportedBodyIsDrawnWhereItIsAndNothingIsInterpolatedWhenTurnedOff) {
    struct Row {
        const char* what;
        bool teleport;
        bool enabled;
    };
    const Row rows[] = {{"teleported between steps", true, true}, {"interpolation off", false, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Glider g;
        g.ctx.Step(2);
        // The switch is static and outlives the Glider, so it is turned on again at the end of
        // each row. The expectations between do not return on failure, so that line is reached.
        engine::InterpolatedPose::SetEnabled(row.enabled);
        if (row.teleport)
            g.body->GetTransform()->SetPosition(Vector3(-3, 1, 2));
        EXPECT_FLOAT_EQ(g.DrawnX(*g.body->GetTransform()), g.body->GetTransform()->Position().x);
        EXPECT_FLOAT_EQ(g.DrawnX(*g.marker), g.marker->Position().x);
        engine::InterpolatedPose::SetEnabled(true);
    }
}

}  // namespace
