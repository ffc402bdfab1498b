/*
 * Drives the demo scripts with scripted keys and a pointer, and checks the resulting velocities,
 * animator values and angles. The character tests stand a body on a physics floor and step the
 * scene, with `Hold` choosing the keys for the coming frames. The turning tests need no physics
 * and compare yaw before and after a known number of frames. Expected values assume 60 frames a
 * second.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/animation/Animator.h"
#include "engine/input/KeyCode.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Objects.h"
#include "game/demo/Rotate.h"
#include "game/demo/camerarotate.h"
#include "game/demo/charactermove.h"
#include "tests/kit/KitTestSupport.h"

using engine::KeyCode;
using engine::Vector3;

namespace {

const std::int32_t kStrafe = engine::Animator::StringToHash("strafe");
const std::int32_t kRun = engine::Animator::StringToHash("run");

/// The keyboard demo character standing on a real physics floor.
class DemoCharacterTest : public test::ScriptedInputTest {
protected:
    // The floor box is 1 high and centred at -0.5, so its top lies at y = 0. The capsule is 1.8
    // high and centred at 0.9, which puts its lower end at the character's origin, just touching
    // the floor.
    void SetUp() override {
        test::ScriptedInputTest::SetUp();
        engine::GameObject* floor = ctx.Make("Floor");
        auto* box = floor->AddComponent<engine::BoxCollider>();
        box->size = {40, 1, 40};
        box->center = {0, -0.5f, 0};
        character = ctx.Make("DemoCharacter");
        body = character->AddComponent<engine::Rigidbody>();
        // Keeps contacts from tipping the capsule over, so its forward and right directions stay
        // usable as reference axes.
        body->constraints = engine::RigidbodyConstraints::FreezeRotation;
        auto* capsule = character->AddComponent<engine::CapsuleCollider>();
        capsule->radius = 0.3f;
        capsule->height = 1.8f;
        capsule->center = {0, 0.9f, 0};
        animator = character->AddComponent<engine::Animator>();
        animator->SetController("Animation/DemoCharacter");
        // Added last, since this script needs the Animator and the Rigidbody on the same object.
        move = character->AddComponent<charactermove>();
        ctx.Step(10);  // settled on the floor
    }

    // Replaces the held keys instead of adding to them: the six keys these tests use are released
    // first, so `Hold({})` lets go of them all. A key outside that list would stay down. Scripts
    // see the change at the next step.
    void Hold(std::initializer_list<KeyCode> keys) {
        for (KeyCode k : {KeyCode::W, KeyCode::S, KeyCode::E, KeyCode::Q, KeyCode::LeftShift, KeyCode::Space})
            script.SetKey(k, false);
        for (KeyCode k : keys)
            script.SetKey(k, true);
    }

    kit_test::GameAssets assets;
    engine::GameObject* character = nullptr;
    engine::Rigidbody* body = nullptr;
    engine::Animator* animator = nullptr;
    charactermove* move = nullptr;
};

void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

}  // namespace

TEST_F(DemoCharacterTest, StandingOnTheFloorIsGroundedAndTheJumpStrengthIsSetAtStart) {
    EXPECT_TRUE(move->Grounded());
    EXPECT_FLOAT_EQ(move->JumpForce(), 100);
}

TEST_F(DemoCharacterTest, WalkingWithShiftRunsFromTheSecondFrameOn) {
    const Vector3 forward = character->GetTransform()->Forward();
    // Walking picks its speed from the "run" value the previous frame left. The first frame with
    // Shift therefore still walks at 0.625, and the second runs at 2.
    Hold({KeyCode::W, KeyCode::LeftShift});
    ctx.Step();
    ExpectNear(body->Velocity(), forward * 0.625f);
    ctx.Step();
    ExpectNear(body->Velocity(), forward * 2.0f);
    // "run" is already set here, so turning backward runs at once, at 1.5.
    Hold({KeyCode::S, KeyCode::LeftShift});
    ctx.Step();
    ExpectNear(body->Velocity(), forward * -1.5f);
    Hold({KeyCode::S});
    ctx.Step();
    ExpectNear(body->Velocity(), forward * -1.5f);  // "run" is still last frame's
    ctx.Step();
    ExpectNear(body->Velocity(), forward * -0.625f);
}

TEST_F(DemoCharacterTest, StrafingHappensOnlyWhileNotWalking) {
    struct Case {
        const char* what;
        std::initializer_list<KeyCode> keys;
        float rightSpeed;    // along the character's right
        float forwardSpeed;  // along its forward
        float strafe;
    };
    // Shift counts in the very first frame here, unlike for walking: E gives 1.2 straight away.
    // The last row's strafe value of 0 is what the idle frames before it left, since walking does
    // not touch it.
    const Case cases[] = {
        {"E strafes right", {KeyCode::E}, 0.625f, 0, 1},
        {"Q strafes left", {KeyCode::Q}, -0.625f, 0, -1},
        {"E with Shift strafes faster", {KeyCode::E, KeyCode::LeftShift}, 1.2f, 0, 2},
        {"Q with Shift", {KeyCode::Q, KeyCode::LeftShift}, -1.2f, 0, -2},
        {"E while walking only walks, the strafe value stays", {KeyCode::E, KeyCode::W}, 0, 0.625f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Idle frames bring the strafe value and "run" back to rest, and the velocity is zeroed so
        // that nothing of the previous row's motion gets into the next measurement.
        Hold({});
        ctx.Step(3);
        body->SetVelocity(Vector3::Zero());
        Hold(c.keys);
        ctx.Step();
        const engine::Transform* t = character->GetTransform();
        // Projecting on the character's own axes keeps the two speeds apart whichever way it
        // faces.
        EXPECT_NEAR(Vector3::Dot(body->Velocity(), t->Right()), c.rightSpeed, 1e-4f);
        EXPECT_NEAR(Vector3::Dot(body->Velocity(), t->Forward()), c.forwardSpeed, 1e-4f);
        EXPECT_FLOAT_EQ(animator->GetFloat(kStrafe), c.strafe);
    }
    Hold({});
    ctx.Step();
    EXPECT_FLOAT_EQ(animator->GetFloat(kStrafe), 0);
    EXPECT_FALSE(animator->GetBool(kRun));
}

TEST_F(DemoCharacterTest, AJumpIsTakenOnlyInTheFrameSpaceGoesDownAndOnlyOnTheGround) {
    struct Case {
        const char* what;
        std::vector<int> spaceFrames;  // frames (from now) in which Space is held
        int takeoffs;
    };
    std::vector<int> heldLong;
    for (int f = 0; f < 90; ++f)
        heldLong.push_back(f);
    // At 60 frames a second the jump begun in frame 0 is still in the air at frame 6 and has
    // landed by frame 80, so only the later press gives a second takeoff.
    const Case cases[] = {
        {"one press", {0}, 1},
        {"held for a second and a half jumps once", heldLong, 1},
        {"a second press in the air does nothing", {0, 6}, 1},
        {"a second press after landing jumps again", {0, 80}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Hold({});
        // A full second without keys lets the last row's jump finish, so each row starts on the
        // ground.
        ctx.Step(60);
        ASSERT_TRUE(move->Grounded());
        int takeoffs = 0;
        bool wasGrounded = true;
        for (int f = 0; f < 150; ++f) {
            bool space = false;
            for (int s : c.spaceFrames)
                space = space || s == f;
            script.SetKey(KeyCode::Space, space);
            ctx.Step();
            // Counts only the change from grounded to airborne, so the many frames of one flight
            // add up to one takeoff.
            if (wasGrounded && !move->Grounded())
                ++takeoffs;
            wasGrounded = move->Grounded();
        }
        EXPECT_EQ(takeoffs, c.takeoffs);
    }
}

TEST_F(DemoCharacterTest, WithoutARigidBodyItWarnsOnceAndDoesNothing) {
    engine::LogCapture log;
    engine::GameObject* lone = ctx.Make("Lone");
    // The Animator is there, so the missing Rigidbody alone must cause the warning. Five frames
    // with keys held show that it is not repeated.
    lone->AddComponent<engine::Animator>()->SetController("Animation/DemoCharacter");
    lone->AddComponent<charactermove>();
    Hold({KeyCode::W, KeyCode::Space});
    ctx.Step(5);
    EXPECT_EQ(kit_test::Warnings(log, "charactermove needs an Animator and a Rigidbody"), 1);
    EXPECT_TRUE(lone->GetTransform()->Position().Equals(Vector3::Zero()));
}

namespace {

class DemoTurnTest : public test::ScriptedInputTest {};

}  // namespace

TEST_F(DemoTurnTest, TheDisplayPieceSpinsAtAHundredDegreesASecondAndItsYawWrapsAt360) {
    engine::GameObject* piece = ctx.Make("Piece");
    piece->GetTransform()->SetEulerAngles({20, 0, 10});
    auto* spin = piece->AddComponent<Rotate>();
    ctx.Step(300);  // 5 s: 500 degrees
    // 500 degrees less one full turn leaves 140; the tilt about x and z must come through
    // unchanged.
    EXPECT_NEAR(spin->Angle().y, 140.0f, 0.05f);
    EXPECT_NEAR(spin->Angle().x, 20.0f, 1e-3f);
    EXPECT_NEAR(spin->Angle().z, 10.0f, 1e-3f);
    // The transform may report the same heading as another number, such as -220 for 140, so it is
    // compared by angular difference.
    const Vector3 e = piece->GetTransform()->EulerAngles();
    EXPECT_NEAR(engine::Mathf::DeltaAngle(e.y, 140.0f), 0.0f, 0.05f);
}

TEST_F(DemoTurnTest, TheCameraRigTurnsNinetyDegreesASecondForEachOfItsSources) {
    struct Case {
        const char* what;
        std::initializer_list<KeyCode> keys;
        float pointerStep;  // pixels the primary contact moves right each frame (0: not pressed)
        float yaw;          // after half a second
    };
    // Each source gives 90 degrees a second, so 30 frames of one make 45 degrees. Key and pointer
    // add up: A with a rightward pointer makes 90, while A and D cancel to 0.
    const Case cases[] = {
        {"A", {KeyCode::A}, 0, 45},
        {"D", {KeyCode::D}, 0, -45},
        {"A and D cancel", {KeyCode::A, KeyCode::D}, 0, 0},
        {"a pointer moving right", {}, 4, 45},
        {"A and a pointer moving right add up", {KeyCode::A}, 4, 90},
        {"D and a pointer moving left", {KeyCode::D}, -4, -90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* rig = ctx.Make("Rig")->AddComponent<camerarotate>();
        engine::Vector2 pointer(360, 640);
        // The contact goes down in a frame of its own, before the starting yaw is read, so the
        // measured frames contain only its movement.
        if (c.pointerStep != 0) {
            script.Press(pointer);
            ctx.Step();
        }
        ctx.Step(0);
        const float before = rig->GetTransform()->EulerAngles().y;
        for (KeyCode k : c.keys)
            script.SetKey(k, true);
        for (int f = 0; f < 30; ++f) {
            if (c.pointerStep != 0) {
                pointer.x += c.pointerStep;
                script.MoveTo(pointer);
            }
            ctx.Step();
        }
        EXPECT_NEAR(engine::Mathf::DeltaAngle(before, rig->GetTransform()->EulerAngles().y), c.yaw, 1e-2f);
        // Keys and contact belong to the shared script, not to the rig, so they are released and
        // stepped once before the next row. The old rig is destroyed at once and takes no part in
        // it.
        script.ReleaseAll();
        ctx.Step();
        engine::DestroyImmediate(rig->GetGameObject());
    }
}
