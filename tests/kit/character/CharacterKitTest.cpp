/*
 * Builds kit characters from an animator, an animation controller, an input controller and a
 * movement controller, steps the scene, and checks the result on the root's transform and in the
 * animator. The path under test starts at the axis values stored on the input controller, passes
 * through the movement controller and its settings, and ends in the root's position and yaw and in
 * the MoveSpeed float. Death, a jump, collaborators on a child and a missing collaborator each
 * alter or cut that path.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/animation/Animator.h"
#include "engine/assets/Resources.h"
#include "engine/scene/Objects.h"
#include "game/kit/character/VexCharacterAnimationController.h"
#include "game/kit/character/VexCharacterAnimationParameterSettings.h"
#include "game/kit/character/VexCharacterController.h"
#include "game/kit/character/VexCharacterInputController.h"
#include "game/kit/character/VexCharacterMovementSettings.h"
#include "game/kit/character/VexContinuousCharacterMovementController.h"
#include "tests/kit/KitTestSupport.h"

using engine::Vector3;

namespace {

const std::int32_t kMoveSpeed = engine::Animator::StringToHash("MoveSpeed");

/// A kit character as the Demo scene has it: the root, its three collaborators and the animation controller,
/// all on one object or, with `onChild`, the collaborators on a child.
class CharacterKitTest : public test::ScriptedInputTest {
protected:
    // Plain observing pointers: the other components sit on root or on its child, so none of them
    // may be used once root has been destroyed.
    struct Character {
        engine::GameObject* root = nullptr;
        engine::Animator* animator = nullptr;
        VexCharacterAnimationController* animation = nullptr;
        VexCharacterInputController* input = nullptr;
        VexContinuousCharacterMovementController* movement = nullptr;
    };

    // With onChild the animator, animation controller and input go on a child, while
    // VexCharacterController and the movement controller stay on the root, so the root is what
    // moves in both layouts. Null settings select the shipped asset. A caller that passes its own
    // settings still owns them and must keep them alive as long as the character.
    Character Make(bool onChild = false, VexCharacterMovementSettings* settings = nullptr) {
        Character c;
        c.root = ctx.Make("Runner");
        engine::GameObject* parts = onChild ? ctx.Make("Parts", c.root) : c.root;
        c.animator = parts->AddComponent<engine::Animator>();
        c.animator->SetController("Animation/KitCharacter");
        c.root->AddComponent<VexCharacterController>();
        c.animation = parts->AddComponent<VexCharacterAnimationController>();
        c.animation->SetParameterSettings(engine::Resources::Load<VexCharacterAnimationParameterSettings>(
            "Settings/VexCharacterAnimationParameterSettings"));
        c.input = parts->AddComponent<VexCharacterInputController>();
        c.movement = c.root->AddComponent<VexContinuousCharacterMovementController>();
        c.movement->SetSettings(settings != nullptr ? settings
                                                    : engine::Resources::Load<VexCharacterMovementSettings>(
                                                          "Settings/VexCharacterMovementSettings"));
        return c;
    }

    // As a fixture member it is built before each test body and outlives it, so every load by path
    // happens while it exists.
    kit_test::GameAssets assets;
};

}  // namespace

TEST_F(CharacterKitTest, TheSettingsAssetsHoldTheDefaults) {
    auto* movement = engine::Resources::Load<VexCharacterMovementSettings>("Settings/VexCharacterMovementSettings");
    ASSERT_NE(movement, nullptr);
    // Only the steer mode is compared with a default-constructed object; the three speeds are
    // compared with literals.
    VexCharacterMovementSettings defaults;
    EXPECT_EQ(movement->SteerMode(), VexSteerMode::Horizontal);
    EXPECT_EQ(movement->SteerMode(), defaults.SteerMode());
    EXPECT_FLOAT_EQ(movement->Speed(), 7);
    EXPECT_FLOAT_EQ(movement->AnimationSpeed(), 2.5f);
    EXPECT_FLOAT_EQ(movement->RotationSpeed(), 100);
    auto* names = engine::Resources::Load<VexCharacterAnimationParameterSettings>(
        "Settings/VexCharacterAnimationParameterSettings");
    ASSERT_NE(names, nullptr);
    names->Initialize();
    EXPECT_EQ(names->MoveSpeedParameterHashId(), kMoveSpeed);
    EXPECT_EQ(names->JumpParameterHashId(), engine::Animator::StringToHash("Jump"));
    EXPECT_EQ(names->DeathForwardParameterHashId(), engine::Animator::StringToHash("DeathForward"));
}

TEST_F(CharacterKitTest, ARunnerRunsForwardAlwaysAndTurnsByTheHorizontalAxis) {
    // Owned here because the cases hold only raw pointers to it, so it must outlive the loop and
    // every character made from it.
    std::unique_ptr<VexCharacterMovementSettings> allDirections(new VexCharacterMovementSettings());
    ASSERT_TRUE(kit_test::SetObjectField(*allDirections, VexCharacterMovementSettings::StaticType(), "steerMode",
                                         "AllDirections"));
    struct Case {
        const char* what;
        VexCharacterMovementSettings* settings;  // null: the shipped asset (Horizontal)
        float h, v;
        float forwardPerSecond;  // along the starting forward, over the first frames
        float yawPerSecond;
    };
    const Case cases[] = {
        {"joystick at rest still runs at 7 per second", nullptr, 0, 0, 7, 0},
        {"fully right turns at 100 degrees per second", nullptr, 1, 0, 0, 100},
        {"horizontal mode ignores the vertical axis", nullptr, 0, -1, 7, 0},
        {"all directions pulled back runs backwards", allDirections.get(), 0, -1, -7, 0},
        {"all directions half forward runs at half speed", allDirections.get(), -0.5f, 0.5f, 3.5f, -50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Character ch = Make(false, c.settings);
        ch.input->SetHorizontalAxisValue(c.h);  // no joystick in this scene: the stored values are read
        ch.input->SetVerticalAxisValue(c.v);
        // One step counts as 1/60 s in the expectations: 7 units per second puts z at about
        // 0.1167, and 100 degrees per second gives a yaw of about 1.667 degrees.
        ctx.Step();
        EXPECT_FLOAT_EQ(ch.animator->GetFloat(kMoveSpeed), 2.5f);
        const engine::Transform* t = ch.root->GetTransform();
        // A signed difference is needed for left turns: -50 / 60 is about -0.833 degrees, which an
        // Euler angle may report as about 359.167.
        EXPECT_NEAR(engine::Mathf::DeltaAngle(0, t->EulerAngles().y), c.yawPerSecond / 60, 1e-3f);
        // Once the runner turns, its path leaves the world z axis, so z is compared with the
        // forward speed only in rows without yaw.
        if (c.yawPerSecond == 0)
            EXPECT_NEAR(t->Position().z, c.forwardPerSecond / 60, 1e-5f);
        // The scene is shared by all the cases, so each runner goes before the next one is made.
        engine::DestroyImmediate(ch.root);
    }
}

TEST_F(CharacterKitTest, ADeadCharacterNeitherMovesNorTouchesTheMoveSpeedAndJumpingStopsItForAFrame) {
    Character ch = Make();
    ctx.Step();
    EXPECT_FLOAT_EQ(ch.animator->GetFloat(kMoveSpeed), 2.5f);
    // The jump zeroes MoveSpeed inside the call, before any step. The next step writes 2.5 back,
    // so the stop lasts a single frame.
    ch.animation->PlayJumpAnimation();
    EXPECT_FLOAT_EQ(ch.animator->GetFloat(kMoveSpeed), 0.0f);
    ctx.Step();
    EXPECT_FLOAT_EQ(ch.animator->GetFloat(kMoveSpeed), 2.5f);

    ch.animation->PlayDeathForwardAnimation();
    EXPECT_TRUE(ch.animation->IsDeath());
    EXPECT_FLOAT_EQ(ch.animator->GetFloat(kMoveSpeed), 0.0f);
    const Vector3 at = ch.root->GetTransform()->Position();
    // 9 is a marker that the movement code has no reason to write. If a dead character were still
    // driven, the five steps would replace it with the running value 2.5 or with 0.
    ch.animator->SetFloat(kMoveSpeed, 9.0f);
    ctx.Step(5);
    EXPECT_TRUE(ch.root->GetTransform()->Position().Equals(at));
    EXPECT_FLOAT_EQ(ch.animator->GetFloat(kMoveSpeed), 9.0f);
    EXPECT_TRUE(ch.animation->IsDeath());
}

TEST_F(CharacterKitTest, CollaboratorsOnAChildObjectAreFoundThere) {
    Character ch = Make(true);
    // Only the root's controller and the movement controller stay on the root here, so the lookups
    // below succeed only if the search reaches the child.
    auto* root = ch.root->GetComponent<VexCharacterController>();
    ctx.Step();
    EXPECT_EQ(root->AnimationController(), ch.animation);
    EXPECT_EQ(root->InputController(), ch.input);
    EXPECT_EQ(root->MovementController(), ch.movement);
    EXPECT_EQ(ch.movement->AnimationController(), ch.animation);
    EXPECT_EQ(ch.animation->Animator(), ch.animator);
    EXPECT_NEAR(ch.root->GetTransform()->Position().z, 7.0f / 60, 1e-5f);
}

TEST_F(CharacterKitTest, MissingCollaboratorsAreToldOnceAndLeaveTheCharacterIdle) {
    struct Case {
        // The four flags say which pieces the object gets; exactly one is false in each row, so
        // the expected warning can be tied to that piece.
        const char* what;
        bool animator, animation, input, settings;
        const char* warning;
    };
    const Case cases[] = {
        {"no movement settings", true, true, true, false, "has no settings"},
        {"no animation controller component", true, false, true, true, "no character animation controller"},
        {"no input", true, true, false, true, "no character input controller"},
        {"no animator", false, true, true, true, "no animation controller on its object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh capture for each case keeps the warnings of earlier rows out of the count.
        engine::LogCapture log;
        engine::GameObject* go = ctx.Make("Runner");
        if (c.animator)
            go->AddComponent<engine::Animator>()->SetController("Animation/KitCharacter");
        if (c.animation) {
            go->AddComponent<VexCharacterAnimationController>()->SetParameterSettings(
                engine::Resources::Load<VexCharacterAnimationParameterSettings>(
                    "Settings/VexCharacterAnimationParameterSettings"));
        }
        if (c.input)
            go->AddComponent<VexCharacterInputController>();
        // No VexCharacterController is added in this test, so the movement controller has to cope
        // with its missing collaborators by itself.
        auto* movement = go->AddComponent<VexContinuousCharacterMovementController>();
        if (c.settings)
            movement->SetSettings(
                engine::Resources::Load<VexCharacterMovementSettings>("Settings/VexCharacterMovementSettings"));
        // Ten steps rather than one, because a warning repeated every frame would then be counted
        // ten times instead of once.
        ctx.Step(10);
        EXPECT_EQ(kit_test::Warnings(log, c.warning), 1);
        // Without an animator the animation controller cannot run the character's animations, but the body
        // still runs; every other missing piece stops it.
        EXPECT_EQ(go->GetTransform()->Position().z > 0, !c.animator);
        engine::DestroyImmediate(go);
    }
}
