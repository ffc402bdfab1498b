/*
 * Exercises a line renderer purely through its calls: storing points, placing them in the world,
 * scaling widths and reporting bad arguments. The tests build a fresh scene holding one line and
 * never step it, so what they check is the immediate result of a call. The last test also watches
 * the allocation counter, because scripts may rebuild a line every frame.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/core/Log.h"
#include "engine/effects/LineRenderer.h"
#include "tests/effects/AllocationCounter.h"
#include "tests/support/SceneContext.h"

using engine::LineRenderer;
using engine::LogCapture;
using engine::LogLevel;
using engine::Vector3;

namespace {

// The object name "Path" matters: the test for bad indices expects it inside the logged message.
LineRenderer* MakeLine(test::SceneContext& ctx) {
    return ctx.Make("Path")->AddComponent<LineRenderer>();
}

}  // namespace

TEST(LineRendererPoints, PointsRoundTripThroughEverySetterAndGetter) {
    test::SceneContext ctx;
    LineRenderer* line = MakeLine(ctx);
    EXPECT_EQ(line->PositionCount(), 0);
    line->SetPositionCount(3);
    line->SetPosition(0, Vector3(1, 0, 0));
    // Index 1 is left unset on purpose, to show that points added by raising the count start at
    // zero.
    line->SetPosition(2, Vector3(0, 0, 25));
    EXPECT_EQ(line->GetPosition(0), Vector3(1, 0, 0));
    EXPECT_EQ(line->GetPosition(1), Vector3::Zero());
    EXPECT_EQ(line->GetPosition(2), Vector3(0, 0, 25));

    const std::vector<Vector3> path = {{0, 1, 0}, {0, 1, 10}, {5, 1, 15}, {0, 1, 20}};
    line->SetPositions(path);
    ASSERT_EQ(line->PositionCount(), 4);
    // The buffer has room for eight points, so the returned 4 is the number of points copied and
    // not the size of the buffer.
    std::array<Vector3, 8> out{};
    ASSERT_EQ(line->GetPositions(out), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(out[i], path[i]) << i;

    line->SetPositionCount(2);
    EXPECT_EQ(line->PositionCount(), 2);
    EXPECT_EQ(line->GetPosition(1), Vector3(0, 1, 10)) << "shrinking keeps the first points";
    line->SetPositionCount(0);
    EXPECT_EQ(line->GetPositions(out), 0);
}

TEST(LineRendererPoints, AnIndexOutsideThePointsOrANegativeCountIsReportedAndChangesNothing) {
    test::SceneContext ctx;
    LineRenderer* line = MakeLine(ctx);
    line->SetPositions(std::vector<Vector3>{{1, 1, 1}, {2, 2, 2}});
    LogCapture log;
    // With two points the valid indices are 0 and 1. The two bad writes and the bad read at 5
    // together log one error, which names the first bad index, 2.
    line->SetPosition(2, Vector3(9, 9, 9));
    line->SetPosition(-1, Vector3(9, 9, 9));
    EXPECT_EQ(line->GetPosition(5), Vector3::Zero());
    EXPECT_EQ(line->GetPosition(1), Vector3(2, 2, 2));
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << "reported once per line";
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "LineRenderer on \"Path\": point index 2 is outside the line's 2 points"));
    // A negative count has its own report, even after the index error, and leaves the line with no
    // points.
    line->SetPositionCount(-3);
    EXPECT_EQ(line->PositionCount(), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "a point count of -3 is not possible"));
}

TEST(LineRendererPoints, LocalPointsFollowTheObjectAndWorldPointsDoNot) {
    test::SceneContext ctx;
    LineRenderer* line = MakeLine(ctx);
    line->GetTransform()->SetPosition(Vector3(10, 0, 0));
    line->SetPositions(std::vector<Vector3>{{0, 0, 1}});
    EXPECT_TRUE(line->UseWorldSpace());
    EXPECT_EQ(line->WorldPosition(0), Vector3(0, 0, 1));
    // The stored point stays (0, 0, 1); only its reading changes, so the object's x of 10 is now
    // added.
    line->SetUseWorldSpace(false);
    EXPECT_EQ(line->WorldPosition(0), Vector3(10, 0, 1));
}

TEST(LineRendererLook, TheEndWidthsIncludeTheMultiplier) {
    test::SceneContext ctx;
    LineRenderer* line = MakeLine(ctx);
    line->startWidth = 0.5f;
    line->endWidth = 0.1f;
    line->widthMultiplier = 2.0f;
    EXPECT_FLOAT_EQ(line->StartWidth(), 1.0f);
    EXPECT_FLOAT_EQ(line->EndWidth(), 0.2f);
}

TEST(LineRendererPoints, RefreshingALineWithNoMorePointsThanBeforeDoesNotAllocate) {
    test::SceneContext ctx;
    LineRenderer* line = MakeLine(ctx);
    std::array<Vector3, 6> path{};
    line->SetPositions(path);
    // Counting starts after six points have been stored once, since that first call may allocate.
    std::size_t before = effects_test::AllocationCount();
    for (int frame = 0; frame < 30; ++frame) {
        line->SetPositionCount(0);
        path[0] = Vector3(0, 1, static_cast<float>(frame));
        // The length runs from 2 to 6, never above the first six, so the storage must survive the
        // drop to zero points just before.
        line->SetPositions(std::span<const Vector3>(path.data(), 2 + frame % 5));
        line->SetPosition(0, Vector3(0, 1, 0));
    }
    EXPECT_EQ(effects_test::AllocationCount() - before, 0u);
}
