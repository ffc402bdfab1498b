/*
 * Tests the punch, a shrinking swing around a start value, at two levels. The PunchPath tests
 * build waypoints and segment times and check them as plain numbers, without a scene. The
 * PunchScale tests let the tween drive a transform: RunToEnd steps frames until the tween is
 * inactive and returns the extremes of the scale, which are compared with the waypoints the path
 * should reach.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/tween/PunchPath.h"
#include "engine/tween/Tweens.h"
#include "tests/support/SceneContext.h"

namespace {

// A failure is reported at these lines and not at the caller's, so `what` has to tell which check
// it was.
void ExpectNear(const engine::Vector3& a, const engine::Vector3& b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-6f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-6f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-6f) << what;
}

// Steps the punch to its end, recording the smallest and largest x of the scale on the way.
struct Extremes {
    // Starting the wrong way round makes the first sample replace both. A punch that is inactive
    // from the outset leaves them at 1e9 and -1e9.
    float low = 1e9f;
    float high = -1e9f;
};
Extremes RunToEnd(test::SceneContext& ctx, engine::Transform* t, engine::Tween punch) {
    Extremes e;
    // The cap of 200 frames, about 3.3 s, keeps a punch that fails to end from hanging the test;
    // the punches here need at most 0.5 s.
    for (int i = 0; i < 200 && punch.IsActive(); ++i) {
        ctx.Step();
        e.low = std::min(e.low, t->LocalScale().x);
        e.high = std::max(e.high, t->LocalScale().x);
    }
    return e;
}

}  // namespace

// 0.5 s at vibrato 10 makes 5 segments. The strength drops by a fifth per waypoint with
// alternating sign, and the last waypoint is 0 instead of 0.2 so that the swing ends at its base.
// The segment times grow as 1:2:3:4:5, scaled to add up to 0.5 s, so the first lasts 0.5 * 1/15.
TEST(PunchPath, TheWorkedExampleHasFiveShrinkingAlternatingWaypoints) {
    const engine::Vector3 d(0.2f, 0.2f, 0.2f);
    engine::PunchPath path = engine::PunchPath::Build(d, 0.5f, 10, 1.0f);
    ASSERT_EQ(path.Offsets().size(), 5u);
    const float factors[5] = {1.0f, -0.8f, 0.6f, -0.4f, 0.0f};
    const float durations[5] = {0.5f / 15, 1.0f / 15, 1.5f / 15, 2.0f / 15, 2.5f / 15};
    float sum = 0;
    for (int i = 0; i < 5; ++i) {
        ExpectNear(path.Offsets()[i], d * factors[i], "offset");
        EXPECT_NEAR(path.Durations()[i], durations[i], 1e-6f) << "segment " << i;
        sum += path.Durations()[i];
    }
    EXPECT_NEAR(sum, 0.5f, 1e-6f);

    // A long punch has more segments than fit inline; it keeps all of them.
    engine::PunchPath longer = engine::PunchPath::Build(d, 5.0f, 10, 1.0f);
    // 5 s at vibrato 10 gives 50 segments, so the strength falls by 1/50 per waypoint and the
    // second offset is -0.98.
    ASSERT_EQ(longer.Offsets().size(), 50u);
    ExpectNear(longer.Offsets()[0], d, "first offset");
    ExpectNear(longer.Offsets()[1], d * -0.98f, "second offset");
    ExpectNear(longer.Offsets()[49], engine::Vector3::Zero(), "last offset");
    float longSum = 0;
    for (float segment : longer.Durations())
        longSum += segment;
    EXPECT_NEAR(longSum, 5.0f, 1e-5f);
    // Evaluated at half time, the copy must also have the segments that did not fit inline.
    engine::PunchPath copy = longer;
    ExpectNear(copy.Evaluate(engine::Vector3::One(), 2.5f, engine::Ease::Linear, 1.70158f, 0.0f),
               longer.Evaluate(engine::Vector3::One(), 2.5f, engine::Ease::Linear, 1.70158f, 0.0f), "copied path");
}

TEST(PunchPath, FewSwingsAndZeroElasticityFollowTheRules) {
    struct Case {
        const char* what;
        float duration;
        int vibrato;
        float elasticity;
        std::vector<float> factors;
    };
    // In the first row 0.2 * 1 is less than one segment, so the minimum of two applies. In the
    // second, the waypoints with negative factors collapse onto the base while the positive ones
    // keep their strength.
    const Case cases[] = {
        {"vibrato 1 over 0.2 s still has two segments", 0.2f, 1, 1.0f, {1.0f, 0.0f}},
        {"elasticity 0 never swings past the base", 0.5f, 10, 0.0f, {1.0f, 0.0f, 0.6f, 0.0f, 0.0f}},
        {"elasticity above 1 counts as 1", 0.5f, 10, 3.0f, {1.0f, -0.8f, 0.6f, -0.4f, 0.0f}},
    };
    const engine::Vector3 d(0, 1.5f, 0);
    for (const Case& c : cases) {
        engine::PunchPath path = engine::PunchPath::Build(d, c.duration, c.vibrato, c.elasticity);
        ASSERT_EQ(path.Offsets().size(), c.factors.size()) << c.what;
        for (std::size_t i = 0; i < c.factors.size(); ++i)
            ExpectNear(path.Offsets()[i], d * c.factors[i], c.what);
    }
    // Two segments share 0.3 s as 1:2.
    engine::PunchPath two = engine::PunchPath::Build(d, 0.3f, 1, 1.0f);
    EXPECT_NEAR(two.Durations()[0], 0.1f, 1e-6f);
    EXPECT_NEAR(two.Durations()[1], 0.2f, 1e-6f);
}

TEST(PunchPath, ATimeOnASegmentBoundaryBelongsToTheEarlierSegment) {
    engine::PunchPath path = engine::PunchPath::Build({1, 0, 0}, 0.5f, 10, 1.0f);
    const engine::Vector3 base(2, 0, 0);
    // The end of segment 0 is the first waypoint, reached with the full ease of that segment.
    EXPECT_NEAR(path.Evaluate(base, path.Durations()[0], engine::Ease::OutQuad, 1.70158f, 0).x, 3.0f, 1e-6f);
    // 10 s lies past the path's 0.5 s and the last offset is zero, so even an overshooting ease
    // gives the base exactly.
    EXPECT_EQ(path.Evaluate(base, 10.0f, engine::Ease::OutBack, 1.70158f, 0).x, 2.0f);
}

TEST(PunchScale, SwingsAroundTheScaleAndEndsExactlyAtIt) {
    for (engine::Ease ease : {engine::Ease::OutQuad, engine::Ease::OutBack}) {
        test::SceneContext ctx;
        engine::Transform* t = ctx.Make("Label")->GetTransform();
        t->SetLocalScale({1.25f, 1.25f, 1.25f});
        engine::Tween punch = engine::Tweens::PunchScale(t, {0.2f, 0.2f, 0.2f}, 0.5f, 10, 1.0f);
        punch.SetEase(ease);
        Extremes e = RunToEnd(ctx, t, punch);
        // The first two waypoints lie at 1.45 and 1.09. The limits of 1.40 and 1.15 leave room for
        // frames that do not land right on a waypoint.
        EXPECT_GT(e.high, 1.25f + 0.15f);
        EXPECT_LT(e.low, 1.25f - 0.1f);
        EXPECT_TRUE(t->LocalScale().Equals({1.25f, 1.25f, 1.25f}));
    }
}

TEST(PunchScale, WithoutElasticityTheScaleNeverDropsBelowItsStart) {
    test::SceneContext ctx;
    engine::Transform* t = ctx.Make("Ball model")->GetTransform();
    engine::Tween punch = engine::Tweens::PunchScale(t, {0.8f, 0.8f, 0.8f}, 0.5f, 10, 0.0f);
    Extremes e = RunToEnd(ctx, t, punch);
    // The first waypoint is at 1.8, and those that would swing below 1 are pulled up to it.
    EXPECT_GE(e.low, 1.0f);
    EXPECT_GT(e.high, 1.5f);
    EXPECT_TRUE(t->LocalScale().Equals(engine::Vector3::One()));
}

TEST(PunchScale, StartsFromTheScaleAtItsFirstUpdateNotAtCreation) {
    test::SceneContext ctx;
    engine::Transform* t = ctx.Make("Label")->GetTransform();
    engine::Tween punch = engine::Tweens::PunchScale(t, {1, 1, 1}, 0.2f, 10, 1.0f);
    // Set after creation but before the first frame. Had the punch stored the scale when it was
    // created, it would end at the old scale and not at 3.
    t->SetLocalScale({3, 3, 3});
    RunToEnd(ctx, t, punch);
    EXPECT_TRUE(t->LocalScale().Equals({3, 3, 3}));
}
