/*
 * Checks how an Animator turns a body bone id into a Transform. A bone map gives each id a path
 * below the Animator's object, and the map comes from the controller or from the Animator's own
 * field. The tests build one small rig and change only the map, so a null result can be traced to
 * the map, the rig or the id.
 */
#include <gtest/gtest.h>

#include "engine/animation/AnimationJsonReader.h"
#include "engine/core/Log.h"
#include "tests/animation/AnimationTestSupport.h"

using animation_test::AnimationScene;
using animation_test::MakeController;
using animation_test::ParseJson;
using engine::Animator;
using engine::GameObject;
using engine::HumanBodyBones;
using engine::Transform;

// Game code and files may store bone ids as numbers.
static_assert(static_cast<int>(HumanBodyBones::Hips) == 0 && static_cast<int>(HumanBodyBones::LeftHand) == 17 &&
              static_cast<int>(HumanBodyBones::RightHand) == 18 && static_cast<int>(HumanBodyBones::Jaw) == 23);

namespace {

// The hands sit three levels below the root, matching paths such as Body/ArmL/HandL, which start
// below the Animator's object. There is no head, so a mapped Head finds nothing.
struct HumanoidRig {
    explicit HumanoidRig(AnimationScene& scene) {
        root = scene.Make("Player");
        GameObject* body = scene.Make("Body", root);
        leftHand = scene.Make("HandL", scene.Make("ArmL", body))->GetTransform();
        rightHand = scene.Make("HandR", scene.Make("ArmR", body))->GetTransform();
        animator = root->AddComponent<Animator>();
    }
    GameObject* root;
    Transform* leftHand;
    Transform* rightHand;
    Animator* animator;
};

const char* const kHumanoidController = R"({
  "bones": { "LeftHand": "Body/ArmL/HandL", "RightHand": "Body/ArmR/HandR", "Head": "Body/Head" },
  "layers": [ { "states": [ { "name": "Idle" } ] } ] })";

}  // namespace

TEST(AnimatorBones, TheHandBonesOfAHumanoidRigAreFoundThroughTheControllersBoneMap) {
    AnimationScene scene;
    HumanoidRig rig(scene);
    rig.animator->SetController(MakeController(kHumanoidController));
    EXPECT_TRUE(rig.animator->IsHuman());
    EXPECT_EQ(rig.animator->GetBoneTransform(HumanBodyBones::LeftHand), rig.leftHand);
    // 18 is the stored number of RightHand, so a cast from a plain number must give the same bone.
    EXPECT_EQ(rig.animator->GetBoneTransform(static_cast<HumanBodyBones>(18)), rig.rightHand);
    EXPECT_EQ(rig.animator->GetBoneTransform(HumanBodyBones::Head), nullptr) << "mapped, but the rig has no head";
    EXPECT_EQ(rig.animator->GetBoneTransform(HumanBodyBones::Hips), nullptr) << "not mapped";
    // An id beyond the known bones gives null as well.
    EXPECT_EQ(rig.animator->GetBoneTransform(static_cast<HumanBodyBones>(99)), nullptr);
}

TEST(AnimatorBones, ARigWithoutABoneMapHasNoBones) {
    AnimationScene scene;
    HumanoidRig rig(scene);
    // No controller is set yet, so this covers the state before one is assigned; the controller
    // set below has no bones entry.
    EXPECT_FALSE(rig.animator->IsHuman());
    EXPECT_EQ(rig.animator->GetBoneTransform(HumanBodyBones::LeftHand), nullptr);
    rig.animator->SetController(MakeController(R"({ "layers": [ { "states": [ { "name": "Idle" } ] } ] })"));
    EXPECT_FALSE(rig.animator->IsHuman());
    EXPECT_EQ(rig.animator->GetBoneTransform(HumanBodyBones::RightHand), nullptr);
}

TEST(AnimatorBones, TheAnimatorsOwnBoneMapFromItsFileFieldWinsAndBadEntriesAreReported) {
    AnimationScene scene;
    HumanoidRig rig(scene);
    rig.animator->SetController(MakeController(kHumanoidController));
    const engine::FieldInfo* field = Animator::StaticType().FindField("avatar");
    ASSERT_NE(field, nullptr);
    engine::AnimationJsonReader reader("Prefabs/Player.json");
    engine::LogCapture log;
    // LeftHand points at the right hand here, so the Transform returned shows which map was used.
    // The unknown name is logged, yet the read still succeeds.
    EXPECT_TRUE(field->read(static_cast<engine::Object*>(rig.animator),
                            ParseJson(R"({ "LeftHand": "Body/ArmR/HandR", "LeftFinger": "Body/ArmL/HandL/F" })"),
                            reader));
    EXPECT_EQ(rig.animator->GetBoneTransform(HumanBodyBones::LeftHand), rig.rightHand);
    EXPECT_EQ(rig.animator->GetBoneTransform(HumanBodyBones::RightHand), nullptr)
        << "the animator's map replaces the controller's";
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Prefabs/Player.json at LeftFinger: \"LeftFinger\" is not a"));
}
