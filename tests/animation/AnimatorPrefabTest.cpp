/*
 * Writes a clip, a controller and a prefab as JSON into a temporary folder, loads the prefab
 * through the normal resource lookup and plays two instances of it. ScopedAssetRoot redirects that
 * lookup and empties the caches before and after, since root, caches and error report are shared
 * by the whole process. The redirect has to be in place before the first load. The instances share
 * one controller, while bones, triggers and events must stay separate.
 */
#include <gtest/gtest.h>

#include "engine/animation/AnimationResources.h"
#include "engine/assets/AssetPaths.h"
#include "engine/assets/AssetReport.h"
#include "engine/assets/ObjectFile.h"
#include "engine/assets/Resources.h"
#include "engine/scene/Objects.h"
#include "tests/animation/AnimationTestSupport.h"

using animation_test::AnimationScene;
using animation_test::MessageRecorder;
using animation_test::TempFolder;
using engine::Animator;
using engine::GameObject;
using engine::HumanBodyBones;

namespace {

// Points every resource lookup at a temporary assets folder for one test.
class ScopedAssetRoot {
public:
    // The old root is saved in the initialiser, before the body replaces it. The caches are
    // emptied because an asset loaded from another root could otherwise be found under the same
    // path, and the report is reset so that its error count starts at zero.
    explicit ScopedAssetRoot(const std::filesystem::path& root) : previous(engine::AssetPaths::Root()) {
        engine::AssetPaths::SetRoot(root);
        engine::AnimationResources::SetResolver({});
        engine::AnimationResources::ClearCache();
        engine::ObjectFile::ClearCache();
        engine::AssetReport::Reset();
    }
    // Loaded resources and caches go first, so that nothing read from the temporary folder is left
    // when the old root returns.
    ~ScopedAssetRoot() {
        engine::Resources::UnloadAll();
        engine::ObjectFile::ClearCache();
        engine::AnimationResources::ClearCache();
        engine::AssetPaths::SetRoot(previous);
    }
    // A copy would put the old root back at its own end, while the original still needs the
    // temporary one.
    ScopedAssetRoot(const ScopedAssetRoot&) = delete;
    ScopedAssetRoot& operator=(const ScopedAssetRoot&) = delete;

private:
    std::filesystem::path previous;
};

}  // namespace

TEST(AnimatorPrefabs, EveryInstanceOfACharacterPrefabPlaysTheSharedControllerOnItsOwnRig) {
    TempFolder folder;
    AnimationScene scene;
    // Declared after the folder, so it is destroyed first and lets go of the assets before the
    // folder object ends.
    ScopedAssetRoot assets(folder.path);
    folder.Write("Resources/Animation/Clips/Throw.json",
                 R"({ "length": 0.5, "events": [ { "time": 0.25, "function": "Released" } ] })");
    folder.Write("Resources/Animation/Thrower.json", R"({
      "parameters": [ { "name": "Throw", "type": "Trigger" } ],
      "bones": { "LeftHand": "Body/ArmL/HandL", "RightHand": "Body/ArmR/HandR" },
      "layers": [ { "states": [ { "name": "Idle" }, { "name": "Throw", "clip": "Animation/Clips/Throw" } ],
        "transitions": [ { "from": "Idle", "to": "Throw", "conditions": [ { "parameter": "Throw" } ] },
                         { "from": "Throw", "to": "Idle", "exitTime": 1 } ] } ] })");
    folder.Write("Resources/Prefabs/Thrower.json", R"({ "objects": [ { "name": "Thrower",
      "components": [ { "type": "Animator", "controller": "Animation/Thrower" }, { "type": "MessageRecorder" } ],
      "children": [ { "name": "Body", "children": [
        { "name": "ArmL", "children": [ { "name": "HandL" } ] },
        { "name": "ArmR", "children": [ { "name": "HandR" } ] } ] } ] } ] })");

    GameObject* templ = engine::Resources::Load<GameObject>("Prefabs/Thrower");
    ASSERT_NE(templ, nullptr);
    GameObject* first = engine::Instantiate(templ);
    GameObject* second = engine::Instantiate(templ);
    // Checked after both copies are made, so errors from loading and from instantiating count
    // alike.
    EXPECT_EQ(engine::AssetReport::ErrorCount(), 0);

    auto* a = first->GetComponent<Animator>();
    auto* b = second->GetComponent<Animator>();
    ASSERT_NE(a->Controller(), nullptr);
    // Comparing pointers shows that the controller is shared and not merely equal.
    EXPECT_EQ(a->Controller(), b->Controller());
    EXPECT_EQ(a->GetBoneTransform(HumanBodyBones::LeftHand), first->GetTransform()->Find("Body/ArmL/HandL"));
    EXPECT_EQ(b->GetBoneTransform(HumanBodyBones::RightHand), second->GetTransform()->Find("Body/ArmR/HandR"));

    a->SetTrigger("Throw");
    // The first step enters Throw at time 0 and the next two bring it to 0.25 s, exactly where the
    // event lies. The clip ends at 0.5 s, so the return to Idle is not reached.
    scene.Advance(3);
    EXPECT_EQ(first->GetComponent<MessageRecorder>()->Count("Released"), 1);
    EXPECT_EQ(second->GetComponent<MessageRecorder>()->Count("Released"), 0);
}
