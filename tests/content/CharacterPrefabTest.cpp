/*
 * Loads the character prefabs and their shared rig from the game's assets and tests them in two
 * ways. The prefab tests spawn the player and the opponent and check components, layer, mapped
 * bones and body setup. The animation tests build a Puppet, drive its controller by setting
 * parameters and stepping frames, then read the state, bone positions and recorded events. In each
 * test the scene context comes first, then the assets, then whatever is spawned from them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/assets/AssetReport.h"
#include "engine/assets/Resources.h"
#include "engine/effects/LineRenderer.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Objects.h"
#include "engine/scene/ProjectSettings.h"
#include "tests/content/ContentTestSupport.h"

using engine::Animator;
using engine::AnimatorController;
using engine::GameObject;
using engine::HumanBodyBones;
using engine::Transform;
using engine::Vector3;

namespace {

using Kind = AnimatorController::ParameterType;

// The parameters the match code drives, by name and kind.
const std::vector<std::pair<std::string, Kind>> kMatchParameters = {
    {"Velocity", Kind::Float}, {"HaveBall", Kind::Bool}, {"Hit", Kind::Trigger},      {"GetUp", Kind::Trigger},
    {"Death", Kind::Trigger},  {"Throw", Kind::Trigger}, {"SmallHit", Kind::Trigger},
};

// Passes a failed load on as null instead of instantiating it, so the caller's ASSERT_NE reports
// the missing prefab by name.
GameObject* Spawn(const char* prefab) {
    GameObject* templ = engine::Resources::Load<GameObject>(prefab);
    return templ != nullptr ? engine::Instantiate(templ) : nullptr;
}

// The shared rig under a bare animator, so that the clips can be watched without any match code answering.
struct Puppet {
    // The order matters: the rig has to hang under the root before the right hand is looked up,
    // because the animator finds its bones in that hierarchy. The probe sits on the animator's own
    // object, where it receives the clips' events.
    explicit Puppet(test::SceneContext& ctx) {
        root = ctx.Make("Puppet");
        animator = root->AddComponent<Animator>();
        animator->SetController("Animation/Character");
        GameObject* body =
            engine::Instantiate(engine::Resources::Load<GameObject>("Prefabs/Characters/Rig"), root->GetTransform());
        body->SetName("Body");
        probe = root->AddComponent<content_test::EventProbe>();
        probe->watched = animator->GetBoneTransform(HumanBodyBones::RightHand);
    }
    // False for the whole length of a blend, whichever of the two states is asked for. A test that
    // expects true must therefore step far enough for the transition to finish as well as start.
    bool In(const char* state) const {
        return animator->GetCurrentStateInfo(0).shortNameHash == Animator::StringToHash(state) &&
               !animator->IsInTransition(0);
    }
    // World position, not relative to the puppet. The fixed heights and depths in the tests
    // presuppose a puppet that stands at the origin and faces +z.
    Vector3 Bone(HumanBodyBones bone) const { return animator->GetBoneTransform(bone)->Position(); }

    GameObject* root;
    Animator* animator;
    content_test::EventProbe* probe;
};

}  // namespace

TEST(CharacterPrefabs, ThePlayerAndTheOpponentsStandInACapsuleOnTheCharacterLayerWithAMappedHumanoidRig) {
    test::SceneContext ctx;
    content_test::GameAssets assets;
    const int characterLayer = engine::ProjectSettings::Current().NameToLayer("Character");
    // Stops here if the project settings don't define the layer; otherwise both prefabs would be
    // compared with an index that means nothing.
    ASSERT_GE(characterLayer, 0);
    for (const char* prefab : {"Prefabs/Characters/Player", "Prefabs/Characters/Opponent"}) {
        SCOPED_TRACE(prefab);
        GameObject* character = Spawn(prefab);
        ASSERT_NE(character, nullptr);
        EXPECT_EQ(character->Tag(), "Character");
        EXPECT_EQ(character->Layer(), characterLayer);

        auto* capsule = character->GetComponent<engine::CapsuleCollider>();
        ASSERT_NE(capsule, nullptr);
        EXPECT_NEAR(capsule->radius, 0.4f, 0.05f);
        EXPECT_NEAR(capsule->height, 1.8f, 0.1f);
        // With a height of 1.8 the centre has to be at 0.9, which puts the bottom of the capsule
        // at 0.
        EXPECT_NEAR(capsule->center.y, capsule->height * 0.5f, 1e-4f);  // the object's origin is at the feet

        auto* animator = character->GetComponent<Animator>();
        ASSERT_NE(animator, nullptr);
        ASSERT_NE(animator->Controller(), nullptr);
        for (const auto& [name, kind] : kMatchParameters) {
            // Looked up by hash, the way an animator parameter is addressed at run time. The
            // assert on the index has to come before Parameters() is subscripted, since a negative
            // index means not found.
            int index = animator->Controller()->FindParameter(Animator::StringToHash(name));
            ASSERT_GE(index, 0) << name;
            EXPECT_EQ(animator->Controller()->Parameters()[index].type, kind) << name;
        }

        Transform* left = animator->GetBoneTransform(HumanBodyBones::LeftHand);
        Transform* right = animator->GetBoneTransform(HumanBodyBones::RightHand);
        ASSERT_NE(left, nullptr);
        ASSERT_NE(right, nullptr);
        EXPECT_LT(left->Position().x, -0.2f);  // the character faces +z, so its left is -x
        EXPECT_GT(right->Position().x, 0.2f);
        // A bone is just a transform; a renderer beneath it shows that the hand has something
        // visible attached.
        EXPECT_NE(left->GetGameObject()->GetComponentInChildren<engine::MeshRenderer>(), nullptr);
        Transform* head = animator->GetBoneTransform(HumanBodyBones::Head);
        ASSERT_NE(head, nullptr);
        // The 0.4 leaves room for the head above its bone: in a capsule 1.8 high the bone must be
        // lower than 1.4.
        EXPECT_LT(head->Position().y + 0.4f, capsule->height);  // the rig stays inside its capsule
    }
    // GameAssets reset the report at the start, so these counts cover the loading of both prefabs.
    EXPECT_EQ(engine::AssetReport::ErrorCount(), 0);
    EXPECT_EQ(engine::AssetReport::WarningCount(), 0);
}

TEST(CharacterPrefabs, ThePlayerIsAnUprightRigidBodyWithALineForItsThrowPathAndTheOpponentIsANavigationAgent) {
    test::SceneContext ctx;
    content_test::GameAssets assets;
    GameObject* player = Spawn("Prefabs/Characters/Player");
    ASSERT_NE(player, nullptr);
    auto* body = player->GetComponent<engine::Rigidbody>();
    ASSERT_NE(body, nullptr);
    // Frozen rotation keeps collisions from tipping the capsule over, while a body that isn't
    // kinematic still answers to forces and contacts.
    EXPECT_TRUE(engine::HasConstraint(body->constraints, engine::RigidbodyConstraints::FreezeRotation));
    EXPECT_FALSE(body->isKinematic);
    auto* line = player->GetComponentInChildren<engine::LineRenderer>();
    ASSERT_NE(line, nullptr);
    // Points in world space stay where they are put when the player turns, as a throw path must.
    EXPECT_TRUE(line->UseWorldSpace());
    EXPECT_GT(line->StartWidth(), line->EndWidth());

    GameObject* opponent = Spawn("Prefabs/Characters/Opponent");
    ASSERT_NE(opponent, nullptr);
    EXPECT_EQ(opponent->GetComponent<engine::Rigidbody>(), nullptr);  // moved by its agent, not by forces
    auto* agent = opponent->GetComponent<engine::NavMeshAgent>();
    ASSERT_NE(agent, nullptr);
    // Equal radii make the paths keep the clearance that the collider needs; a smaller agent would
    // be led through gaps where the capsule sticks.
    EXPECT_NEAR(agent->radius, opponent->GetComponent<engine::CapsuleCollider>()->radius, 1e-4f);
    EXPECT_GT(agent->speed, 2.0f);
}

TEST(CharacterAnimation, AThrowWindsTheRightArmUpBehindTheHeadAndReleasesOnceWithTheHandInFront) {
    test::SceneContext ctx;
    content_test::GameAssets assets;
    Puppet puppet(ctx);
    ctx.Step(2);
    EXPECT_TRUE(puppet.In("Idle"));
    // Measured in Idle, before the arms move, as the reference for how high the hands come up in
    // Hold.
    const float shoulderHeight = puppet.animator->GetBoneTransform(HumanBodyBones::RightUpperArm)->Position().y;

    puppet.animator->SetBool("HaveBall", true);
    // Thirty frames are half a second, time for the blend into Hold to end.
    ctx.Step(30);
    EXPECT_TRUE(puppet.In("Hold"));
    // Both hands come up in front of the chest to carry the ball.
    for (HumanBodyBones hand : {HumanBodyBones::LeftHand, HumanBodyBones::RightHand}) {
        EXPECT_GT(puppet.Bone(hand).z, 0.35f);
        EXPECT_GT(puppet.Bone(hand).y, shoulderHeight - 0.35f);
    }

    puppet.animator->SetTrigger("Throw");
    float highest = 0.0f;
    float furthestBack = 1.0f;
    // Stops on the frame of the release, so both extremes describe the wind-up and not the
    // follow-through. Without an event it gives up after 60 frames and the count below fails.
    for (int frame = 0; frame < 60 && puppet.probe->Count("Released") == 0; ++frame) {
        ctx.Step(1);
        highest = std::max(highest, puppet.Bone(HumanBodyBones::RightHand).y);
        furthestBack = std::min(furthestBack, puppet.Bone(HumanBodyBones::RightHand).z);
    }
    ASSERT_EQ(puppet.probe->Count("Released"), 1);
    EXPECT_GT(highest, 1.8f);        // above the head
    EXPECT_LT(furthestBack, 0.05f);  // level with or behind the shoulder
    // The probe stored this position as the event arrived, so it is the hand's place at the
    // release itself, whatever the pose is when the frame ends.
    EXPECT_GT(puppet.probe->seen[0].watchedPosition.z, 0.4f);

    // The ball has gone: the rest of the swing plays out and the arms come down.
    puppet.animator->SetBool("HaveBall", false);
    ctx.Step(60);
    // Still one: the rest of the swing must not fire the event again, which would release a second
    // ball.
    EXPECT_EQ(puppet.probe->Count("Released"), 1);
    EXPECT_TRUE(puppet.In("Idle"));
    EXPECT_LT(puppet.Bone(HumanBodyBones::RightHand).y, 1.0f);
}

TEST(CharacterAnimation, AHitThatArrivesDuringAThrowWaitsForTheReleaseThenStaggersUntilGetUp) {
    test::SceneContext ctx;
    content_test::GameAssets assets;
    Puppet puppet(ctx);
    puppet.animator->SetBool("HaveBall", true);
    ctx.Step(30);
    // Taken in the Hold pose and used twice: the stagger must move the head more than 0.25 away
    // from it, and getting up must bring it back to within 0.05.
    const Vector3 standingHead = puppet.Bone(HumanBodyBones::Head);

    puppet.animator->SetTrigger("Throw");
    ctx.Step(6);
    // Set six frames into the throw. The release must still happen, and the trigger has to stay
    // pending until the throw lets go of the state.
    puppet.animator->SetTrigger("Hit");  // the thrower is hit in its wind-up
    puppet.animator->SetBool("HaveBall", false);
    ctx.Step(45);
    EXPECT_EQ(puppet.probe->Count("Released"), 1);
    EXPECT_TRUE(puppet.In("Hit"));
    ctx.Step(30);
    // Another half second without GetUp: the state must not run out on its own when its clip ends.
    EXPECT_TRUE(puppet.In("Hit"));  // dazed until told to get up
    EXPECT_GT(Vector3::Distance(puppet.Bone(HumanBodyBones::Head), standingHead), 0.25f);

    puppet.animator->SetTrigger("GetUp");
    ctx.Step(45);
    EXPECT_TRUE(puppet.In("Idle"));
    EXPECT_LT(Vector3::Distance(puppet.Bone(HumanBodyBones::Head), standingHead), 0.05f);
}

TEST(CharacterAnimation, DeathLaysTheBodyOnTheFloorForGoodAndALaterSmallHitDoesNotRaiseIt) {
    test::SceneContext ctx;
    content_test::GameAssets assets;
    Puppet puppet(ctx);
    // Death is entered from Run here, so the fall starts from a moving pose and not from Idle.
    puppet.animator->SetFloat("Velocity", 4.0f);
    ctx.Step(20);
    EXPECT_TRUE(puppet.In("Run"));

    puppet.animator->SetTrigger("Death");
    ctx.Step(90);
    EXPECT_TRUE(puppet.In("Death"));
    EXPECT_LT(puppet.Bone(HumanBodyBones::Head).y, 0.6f);
    EXPECT_GT(puppet.Bone(HumanBodyBones::Head).y, 0.1f);  // on the floor, not through it

    // Everything that could lead out of Death is tried at once, including the GetUp that ends a
    // Hit. The speed drops to zero as well, so that a route back to Idle would show.
    for (const char* trigger : {"SmallHit", "Hit", "Throw", "GetUp"})
        puppet.animator->SetTrigger(trigger);
    puppet.animator->SetFloat("Velocity", 0.0f);
    ctx.Step(60);
    EXPECT_TRUE(puppet.In("Death"));
    EXPECT_LT(puppet.Bone(HumanBodyBones::Head).y, 0.6f);
}

TEST(CharacterAnimation, ASlowBallMakesAStandingCharacterFlinchAndGoBackToWhatItWasDoing) {
    test::SceneContext ctx;
    content_test::GameAssets assets;
    Puppet puppet(ctx);
    puppet.animator->SetBool("HaveBall", true);
    ctx.Step(30);
    puppet.animator->SetTrigger("SmallHit");
    ctx.Step(8);
    // Compares the state directly instead of calling In(), which would be false if the flinch were
    // still blending after eight frames.
    EXPECT_EQ(puppet.animator->GetCurrentStateInfo(0).shortNameHash, Animator::StringToHash("SmallHit"));
    ctx.Step(30);
    // HaveBall was never cleared, so the way back from the flinch leads to Hold and not to Idle.
    EXPECT_TRUE(puppet.In("Hold"));
}
