/*
 * Checks the small helpers for bodies, layer masks, components, scene objects, colliders and lists
 * against results worked out by hand. Tests that need objects build them in a local SceneContext,
 * call a helper, and read the outcome from its return value or from the engine object. Throws are
 * followed by one Step before the velocity is read, so the balls are set up with nothing else that
 * would change their speed. The random-pick and shuffle tests use no scene; where the exact draws
 * matter they seed a generator first, because the picks depend on its state.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <stdexcept>
#include <vector>

#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/foundation/KelArrayExt.h"
#include "game/foundation/KelColliderExt.h"
#include "game/foundation/KelComponentExt.h"
#include "game/foundation/KelIListExt.h"
#include "game/foundation/KelLayerMaskExt.h"
#include "game/foundation/KelRigidbodyExt.h"
#include "game/foundation/KelSceneObjectExt.h"
#include "tests/support/SceneContext.h"

using engine::Vector3;

/// A plain component to look for.
class TestMarker : public engine::Component {
    ENGINE_TYPE(TestMarker, engine::Component)
};
ENGINE_REGISTER(TestMarker, "tests.foundation") {}

namespace {

// Gravity is off so that the Step after a throw leaves the launch velocity as the helper set it;
// with gravity on, the vertical part would already have dropped and the expected speeds would not
// match.
engine::Rigidbody* MakeBody(test::SceneContext& ctx, const Vector3& position) {
    engine::GameObject* go = ctx.Make("Ball");
    go->GetTransform()->SetPosition(position);
    go->AddComponent<engine::SphereCollider>()->radius = 0.25f;
    auto* body = go->AddComponent<engine::Rigidbody>();
    body->useGravity = false;
    body->angularDrag = 0.0f;
    return body;
}

// The expected speeds use g = 9.81. For the first case v² = 10 · 9.81 / sin(90°) = 98.1, so v =
// 9.9045. At 30 degrees the divisor is sin(60°) = 0.866, which gives v² = 113.28 and v = 10.643.
TEST(KelRigidbodyExtTest, ThrowAtGivesTheRangeFormulaSpeedAlongTheRaisedDirection) {
    struct Case {
        Vector3 target;
        float angle;
        float speed;
        Vector3 direction;
    };
    // This is 0.7071, both the sine and the cosine of 45 degrees, so a 45 degree throw has equal
    // horizontal and upward parts and the direction is already of unit length.
    const float root2 = std::sqrt(0.5f);
    const Case cases[] = {
        // v² = d·g / sin(2a): 10 units away on level ground at 45 degrees is about 9.90 units per second.
        {Vector3(10, 0, 0), 45, 9.9045f, Vector3(root2, root2, 0)},
        {Vector3(0, 0, -20), 45, 14.0071f, Vector3(0, root2, -root2)},
        // Two units up only lengthens the distance by h / tan(a): d = 12.
        {Vector3(10, 2, 0), 45, 10.8499f, Vector3(root2, root2, 0)},
        {Vector3(10, 0, 0), 30, 10.6431f, Vector3(std::sqrt(3.0f) / 2, 0.5f, 0)},
    };
    for (const Case& c : cases) {
        // A new context per case keeps the balls apart: they all start at the origin, and an
        // earlier one left there would overlap the next.
        test::SceneContext ctx;
        engine::Rigidbody* body = MakeBody(ctx, Vector3::Zero());
        KelRigidbodyExt::ThrowAt(*body, c.target, c.angle);
        ctx.Step(1);
        const Vector3 v = body->Velocity();
        EXPECT_NEAR(v.Magnitude(), c.speed, 2e-3f) << c.target;
        // Both vectors have length 1, so their dot product is the cosine of the angle between them
        // and reaches 1 only when they point the same way. Speed and direction thus fail
        // separately.
        EXPECT_NEAR(Vector3::Dot(v.Normalized(), c.direction), 1.0f, 1e-5f) << c.target;
    }
}

TEST(KelRigidbodyExtTest, ThrowAtKeepsTheVelocityAndAddsNothingForATargetItCannotReach) {
    struct Case {
        Vector3 target;
        float angle;
    };
    // With d = flat distance + h / tan(a), the second case gives 0 - 5 = -5 and the third about 1
    // - 100 / 0.176 = -566. Both make v² negative, while the first has a valid speed but no
    // horizontal direction to throw along.
    const Case cases[] = {
        {Vector3(0, 5, 0), 45},     // straight above: no direction
        {Vector3(0, -5, 0), 45},    // straight below: no direction and no speed
        {Vector3(1, -100, 0), 10},  // far below at a low angle: the root of a negative number
    };
    for (const Case& c : cases) {
        test::SceneContext ctx;
        engine::Rigidbody* body = MakeBody(ctx, Vector3::Zero());
        // The starting velocity is not zero, so the check tells "left alone" from "reset to zero".
        // A NaN in any part would fail the comparison too.
        body->SetVelocity(Vector3(0, 0, 1));
        // The capture must exist before the throw and stay through the Step, so that a complaint
        // logged at either point is seen.
        engine::LogCapture log;
        KelRigidbodyExt::ThrowAt(*body, c.target, c.angle);
        ctx.Step(1);
        EXPECT_TRUE(body->Velocity().Equals(Vector3(0, 0, 1))) << c.target << " gave " << body->Velocity();
        EXPECT_TRUE(log.Entries().empty()) << "no non-finite velocity change reaches the body";
    }
    // A reachable target adds to the velocity instead of replacing it: z keeps its 1, and x gains
    // 9.9045 · 0.7071 = 7.0036.
    test::SceneContext ctx;
    engine::Rigidbody* body = MakeBody(ctx, Vector3::Zero());
    body->SetVelocity(Vector3(0, 0, 1));
    KelRigidbodyExt::ThrowAt(*body, Vector3(10, 0, 0), 45);
    ctx.Step(1);
    EXPECT_NEAR(body->Velocity().z, 1.0f, 1e-5f);
    EXPECT_NEAR(body->Velocity().x, 7.0036f, 1e-3f);
}

// No Step is run here, so stopping and locking must both show on the body at once.
TEST(KelRigidbodyExtTest, ABodyIsStoppedAndFrozenOnEveryAxis) {
    test::SceneContext ctx;
    engine::Rigidbody* body = MakeBody(ctx, Vector3::Zero());
    body->SetVelocity(Vector3(1, 2, 3));
    body->SetAngularVelocity(Vector3(4, 5, 6));
    KelRigidbodyExt::ResetVelocity(*body);
    KelRigidbodyExt::Lock(*body);
    EXPECT_TRUE(body->Velocity().Equals(Vector3::Zero()));
    EXPECT_TRUE(body->AngularVelocity().Equals(Vector3::Zero()));
    // 126 is 2 + 4 + 8 + 16 + 32 + 64, six separate bits. Testing for equality rather than for set
    // bits also fails if Lock adds a flag beyond these.
    EXPECT_EQ(static_cast<int>(body->constraints), 126);
}

TEST(KelLayerMaskExtTest, TheLayerNumberIsTakenModuloThirtyTwo) {
    struct Case {
        int mask;
        int layer;
        bool contains;
    };
    // Layer 32 wraps to bit 0 and 33 to bit 1, so mask 1 contains 32 but not 33, while mask 2
    // contains 33. INT32_MIN has only bit 31 set, which both 31 and 63 (63 - 32) select; it also
    // covers the sign bit.
    const Case cases[] = {
        {1 << 8, 8, true},     {1 << 8, 9, false},    {1, 32, true},  {1, 33, false}, {2, 33, true},
        {INT32_MIN, 31, true}, {INT32_MIN, 63, true}, {-1, 17, true}, {0, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KelLayerMaskExt::Contains(engine::LayerMask{c.mask}, c.layer), c.contains)
            << c.mask << " " << c.layer;
}

TEST(KelComponentExtTest, GetClosestSkipsMissingElementsAndKeepsTheLowerIndexOnTies) {
    test::SceneContext ctx;
    auto at = [&](const char* name, Vector3 p) {
        engine::GameObject* go = ctx.Make(name);
        go->GetTransform()->SetPosition(p);
        return go->AddComponent<TestMarker>();
    };
    TestMarker* left = at("Left", Vector3(-2, 0, 0));
    TestMarker* right = at("Right", Vector3(2, 0, 0));
    TestMarker* far = at("Far", Vector3(9, 0, 0));
    TestMarker* gone = at("Gone", Vector3(0.5f, 0, 0));

    // From the origin, right and left are both 2 away, and right wins by standing earlier in the
    // list. From x = -1.5 the distances are 0.5 to left and 3.5 to right, so order no longer
    // matters.
    std::vector<TestMarker*> markers = {far, nullptr, right, left};
    EXPECT_EQ(KelComponentExt::GetClosest(markers, Vector3::Zero()), right);
    EXPECT_EQ(KelComponentExt::GetClosest(markers, Vector3(-1.5f, 0, 0)), left);

    // Here left comes before right, so the tie goes the other way. The destroyed marker was
    // nearest, at 0.5, and would win if the search did not pass over it.
    std::vector<engine::Ref<TestMarker>> refs = {far, gone, left, right};
    engine::Destroy(gone->GetGameObject());
    ctx.Step(1);
    EXPECT_EQ(KelComponentExt::GetClosest(refs, Vector3::Zero()), left);

    const std::vector<TestMarker*> empty;
    const std::vector<TestMarker*> onlyNull = {nullptr, nullptr};
    // The destroyed marker is reached through its Ref, not through the raw pointer, which must not
    // be followed after the destruction.
    const std::vector<engine::Ref<TestMarker>> onlyDestroyed = {refs[1]};
    EXPECT_EQ(KelComponentExt::GetClosest(empty, Vector3::Zero()), nullptr);
    EXPECT_EQ(KelComponentExt::GetClosest(onlyNull, Vector3::Zero()), nullptr);
    EXPECT_EQ(KelComponentExt::GetClosest(onlyDestroyed, Vector3::Zero()), nullptr);
    // A null list gives null, as an empty one does. The cast is needed because a bare nullptr
    // carries no element type for the template to deduce.
    EXPECT_EQ(KelComponentExt::GetClosest(static_cast<const std::vector<TestMarker*>*>(nullptr), Vector3::Zero()),
              nullptr);
}

TEST(KelComponentExtTest, GetSoClosestCountsTheSourceItselfAndRefusesNullElements) {
    test::SceneContext ctx;
    auto at = [&](const char* name, Vector3 p) {
        engine::GameObject* go = ctx.Make(name);
        go->GetTransform()->SetPosition(p);
        return go->AddComponent<TestMarker>();
    };
    TestMarker* self = at("Self", Vector3(1, 0, 0));
    TestMarker* near = at("Near", Vector3(2, 0, 0));
    TestMarker* same = at("Same place", Vector3(1, 0, 0));
    TestMarker* other = at("Other", Vector3(0, 0, 0));

    // self and same are both at distance 0 from the source, so the earlier one is returned in this
    // call and the next. In the third call near and other are both 1 away, and near wins by
    // position.
    EXPECT_EQ(KelComponentExt::GetSoClosest(*self, std::vector<TestMarker*>{near, self, same}), self);
    EXPECT_EQ(KelComponentExt::GetSoClosest(*self, std::vector<TestMarker*>{same, self}), same);
    EXPECT_EQ(KelComponentExt::GetSoClosest(*self, std::vector<TestMarker*>{near, other}), near);
    EXPECT_EQ(KelComponentExt::GetSoClosest(*self, std::vector<TestMarker*>{}), nullptr);
    // Unlike GetClosest, which skips a null element, this helper throws, even though a valid
    // candidate stands before the null.
    EXPECT_THROW(KelComponentExt::GetSoClosest(*self, std::vector<TestMarker*>{near, nullptr}), std::invalid_argument);
}

TEST(KelComponentExtTest, SiblingsAreFoundOrAddedAndADestroyedOneCountsAsNone) {
    test::SceneContext ctx;
    engine::GameObject* go = ctx.Make("Holder");
    auto* anchor = go->AddComponent<engine::SphereCollider>();
    EXPECT_FALSE(KelComponentExt::HasComponent<TestMarker>(*anchor));
    TestMarker* added = KelComponentExt::GetOrAddComponent<TestMarker>(*anchor);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(KelComponentExt::GetOrAddComponent<TestMarker>(*anchor), added);
    EXPECT_TRUE(KelSceneObjectExt::HasComponent<TestMarker>(*go));
    // No Step follows, so the lookup must stop counting the marker as soon as Destroy is called.
    // After that the old pointer is only compared, not followed.
    engine::Destroy(added);
    EXPECT_FALSE(KelComponentExt::HasComponent<TestMarker>(*anchor));
    TestMarker* again = KelSceneObjectExt::GetOrAddComponent<TestMarker>(*go);
    EXPECT_NE(again, added);
    // AddComponent does not look for an existing marker: the holder already has one, and a second
    // is still made.
    EXPECT_NE(KelComponentExt::AddComponent<TestMarker>(*anchor), again);
}

TEST(KelSceneObjectExtTest, GetComponentAtAnyCostLooksDownThenUpThenAdds) {
    test::SceneContext ctx;
    engine::GameObject* grandparent = ctx.Make("Grandparent");
    engine::GameObject* parent = ctx.Make("Parent", grandparent);
    engine::GameObject* child = ctx.Make("Child", parent);
    engine::GameObject* hidden = ctx.Make("Hidden", parent);
    // This marker sits below parent but on an inactive object. If inactive children counted, the
    // first search would return it instead of the grandparent's.
    auto* inHidden = hidden->AddComponent<TestMarker>();
    hidden->SetActive(false);
    auto* above = grandparent->AddComponent<TestMarker>();

    EXPECT_EQ(KelSceneObjectExt::GetComponentAtAnyCost<TestMarker>(*parent), above) << "inactive children are skipped";
    // Now an active child and the grandparent both carry a marker, and the child's must win
    // because the search goes down before it goes up.
    auto* below = child->AddComponent<TestMarker>();
    EXPECT_EQ(KelSceneObjectExt::GetComponentAtAnyCost<TestMarker>(*parent), below);
    EXPECT_NE(inHidden, nullptr);

    engine::GameObject* lonely = ctx.Make("Lonely");
    TestMarker* made = KelSceneObjectExt::GetComponentAtAnyCost<TestMarker>(*lonely);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetGameObject(), lonely);
}

TEST(KelColliderExtTest, BoxesThatTouchOrOverlapCollideWhateverTheShapesInside) {
    test::SceneContext ctx;
    auto box = [&](const char* name, Vector3 p) {
        engine::GameObject* go = ctx.Make(name);
        go->GetTransform()->SetPosition(p);
        return go->AddComponent<engine::BoxCollider>();
    };
    auto sphere = [&](const char* name, Vector3 p) {
        engine::GameObject* go = ctx.Make(name);
        go->GetTransform()->SetPosition(p);
        return go->AddComponent<engine::SphereCollider>();
    };
    engine::Collider* a = box("A", Vector3(0, 0, 0));
    engine::Collider* touching = box("Touching", Vector3(1, 0, 0));
    engine::Collider* apart = box("Apart", Vector3(3, 0, 0));
    // Spheres 1.27 apart do not meet, but their boxes overlap.
    engine::Collider* ball = sphere("Ball", Vector3(10, 0, 0));
    // The distance is √(0.9² + 0.9²) = 1.27, more than the two radii of 0.5 together, yet the
    // offset on each axis is 0.9, less than the box width of 1.
    engine::Collider* corner = sphere("Corner", Vector3(10.9f, 0.9f, 0));

    EXPECT_TRUE(KelColliderExt::IsColliding(*a, *touching));
    EXPECT_FALSE(KelColliderExt::IsColliding(*a, *apart));
    EXPECT_TRUE(KelColliderExt::IsColliding(*ball, *corner));

    // Null entries are skipped wherever they stand. The list on its own collides with A only if
    // one of its members does, so apart alone gives false and touching gives true.
    engine::Collider* none[] = {apart, nullptr};
    engine::Collider* some[] = {nullptr, apart, touching};
    EXPECT_FALSE(KelColliderExt::IsColliding(*a, none));
    EXPECT_TRUE(KelColliderExt::IsColliding(*a, some));
    EXPECT_TRUE(KelColliderExt::IsColliding(some, *a));
    EXPECT_FALSE(KelColliderExt::IsColliding(none, *ball));
    // The result is true because apart is in both lists and its box overlaps itself; apart and
    // touching do not meet.
    EXPECT_TRUE(KelColliderExt::IsColliding(none, some));
    engine::Collider* balls[] = {ball};
    EXPECT_FALSE(KelColliderExt::IsColliding(balls, none));

    KelColliderExt::DisableCollisions(*touching);
    EXPECT_FALSE(touching->Enabled());
}

TEST(KelArrayExtTest, GetRandomDrawsTheIndexFromTheSharedGenerator) {
    const std::vector<int> values = {10, 11, 12, 13, 14, 15, 16};
    for (int seed : {1, 2, 3, 42}) {
        engine::Random::InitState(seed);
        const int index = engine::Random::Range(0, 7);
        // Seeding again before each pick replays the same first draw. GetRandom must therefore
        // make exactly the draw Range(0, 7), with 7 as the element count and excluded upper end;
        // another range or an extra draw before it would pick other elements.
        engine::Random::InitState(seed);
        EXPECT_EQ(KelArrayExt::GetRandom(values), values[index]);
        const int array[] = {10, 11, 12, 13, 14, 15, 16};
        engine::Random::InitState(seed);
        EXPECT_EQ(KelArrayExt::GetRandom(array), values[index]);
    }
    EXPECT_THROW(KelArrayExt::GetRandom(std::vector<int>{}), std::out_of_range);
}

TEST(KelIListExtTest, ShuffleIsAPermutationReachingEveryOrderAndLeavesShortListsAlone) {
    std::set<std::vector<int>> orders;
    // Three elements have 3! = 6 orders, and 200 seeds are ample to meet them all. Sorting a copy
    // first proves that no element was lost or doubled.
    for (unsigned seed = 0; seed < 200; ++seed) {
        std::mt19937 generator(seed);
        std::vector<int> list = {1, 2, 3};
        KelIListExt::Shuffle(list, generator);
        std::vector<int> sorted = list;
        std::sort(sorted.begin(), sorted.end());
        ASSERT_EQ(sorted, (std::vector<int>{1, 2, 3}));
        orders.insert(list);
    }
    EXPECT_EQ(orders.size(), 6u);

    for (std::vector<int> list : {std::vector<int>{}, std::vector<int>{7}}) {
        std::mt19937 generator(5);
        // A copy of the generator keeps its state, so comparing the two afterwards shows whether
        // Shuffle drew any number.
        const std::mt19937 before = generator;
        const std::vector<int> original = list;
        KelIListExt::Shuffle(list, generator);
        EXPECT_EQ(list, original);
        EXPECT_TRUE(generator == before) << "a list this short draws nothing";
    }
    // This overload takes no generator, so the order cannot be predicted and only the set of
    // elements is checked.
    std::vector<int> list = {1, 2, 3, 4, 5};
    KelIListExt::Shuffle(list);
    std::sort(list.begin(), list.end());
    EXPECT_EQ(list, (std::vector<int>{1, 2, 3, 4, 5}));
}

}  // namespace
