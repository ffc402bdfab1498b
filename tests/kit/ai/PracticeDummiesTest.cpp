/*
 * Loads the Demo scene with the game's own assets and runs it for 40 s, to check that its dummies
 * start on the navigation mesh and then keep arriving at targets.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/navigation/NavMeshAgent.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "game/kit/ai/KelAITargetFollower.h"
#include "game/kit/ai/KelAITargetPoint.h"
#include "tests/kit/KitTestSupport.h"
#include "tests/support/SceneContext.h"

TEST(PracticeDummies, TheDemoScenesDummiesWalkTheirNavigationAgentsFromSpotToSpot) {
    test::SceneContext ctx;
    kit_test::GameAssets assets;
    engine::SceneManager::SetBuildList({engine::BuildScene{"Demo", "Demo"}});
    engine::SceneManager::LoadScene("Demo");
    ctx.Step(1);
    for (const char* name : {"Dummy (1)", "Dummy (2)", "Dummy (3)"}) {
        SCOPED_TRACE(name);
        engine::GameObject* dummy = engine::GameObject::Find(name);
        ASSERT_NE(dummy, nullptr);
        ASSERT_NE(dummy->GetComponent<KelAITargetFollower>(), nullptr);
        EXPECT_TRUE(dummy->GetComponent<engine::NavMeshAgent>()->IsOnNavMesh());
    }
    // The fatal checks above have established that dummies and followers exist, so the second loop
    // can use them directly after the 2400 frames.
    ctx.Step(60 * 40);
    for (const char* name : {"Dummy (1)", "Dummy (2)", "Dummy (3)"}) {
        SCOPED_TRACE(name);
        engine::GameObject* dummy = engine::GameObject::Find(name);
        EXPECT_GE(dummy->GetComponent<KelAITargetFollower>()->Arrivals(), 3);
    }
    engine::SceneManager::SetBuildList({});
}
