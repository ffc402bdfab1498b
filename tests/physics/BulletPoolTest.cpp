#include <gtest/gtest.h>

#include "engine/physics/BulletPool.h"
#include "engine/physics/Physics.h"
#include "tests/physics/PhysicsTestSupport.h"
#include "tests/support/CountingAllocator.h"

using engine::Vector3;
using physics_test::MakeBall;
using physics_test::MakeBox;

namespace {

// A ball picked up and thrown leaves the Bullet world and comes back (its pair with the holder is ignored, then
// not): a fresh body, proxy and tree node each time, which must come from memory Bullet gave back before.
TEST(BulletPool, ABodyThatLeavesAndRejoinsTheWorldAgainAndAgainAllocatesNothingAfterTheFirstTime) {
    if (!engine::BulletPool::Installed())
        GTEST_SKIP() << "Bullet keeps the C library's allocator under the sanitizers";
    test::SceneContext ctx;
    auto* wall = MakeBox(ctx, "Wall", Vector3(1, 0, 0), Vector3(1, 2, 2));
    auto* ball = MakeBall(ctx, "Ball", Vector3(0, 0, 0));
    auto* sphere = ball->GetComponent<engine::SphereCollider>();
    auto toggle = [&](int frame) {
        engine::Physics::IgnoreCollision(*sphere, *wall, frame % 2 == 0);
        ball->SetVelocity(Vector3(0, 0, frame % 2 == 0 ? 1.0f : -1.0f));
        ctx.Step(2);
    };
    for (int frame = 0; frame < 6; ++frame)
        toggle(frame);
    const std::size_t blocks = engine::BulletPool::BlocksMade();
    const std::size_t before = test::AllocationCount();
    for (int frame = 6; frame < 46; ++frame)
        toggle(frame);
    EXPECT_EQ(test::AllocationCount() - before, 0u);
    EXPECT_EQ(engine::BulletPool::BlocksMade(), blocks);
    EXPECT_FALSE(engine::Physics::GetIgnoreCollision(*sphere, *wall));
}

}  // namespace
