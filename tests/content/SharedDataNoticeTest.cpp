#include <gtest/gtest.h>

#include <optional>

#include "engine/platform/PreferenceStore.h"
#include "engine/scene/Transform.h"
#include "tests/content/ContentTestSupport.h"
#include "tests/support/TempFolder.h"

// The data folder is opened before any scene loads, as the game does; a store held by another (here a second
// store in this process) stands for another running game.
TEST(SharedDataNotice, TheStartScreenSaysSoOnlyWhileAnotherGameHoldsTheDataFolder) {
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "held by another game" : "this game's own");
        const std::filesystem::path data = test::FreshTempFolder(held ? "notice-held" : "notice-own");
        std::optional<engine::PreferenceStore> otherGame;
        if (held)
            otherGame.emplace(data);
        ASSERT_EQ(engine::PreferenceStore::Open(data).IsReadOnly(), held);
        {
            test::SceneContext ctx;
            content_test::GameAssets assets;
            engine::Scene scene = content_test::LoadScene(ctx, "Level0");
            engine::GameObject* canvas = content_test::Root(scene, "LevelCanvas");
            ASSERT_NE(canvas, nullptr);
            engine::Transform* box = canvas->GetTransform()->Find("StartScreen/SharedDataNotice/Box");
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->GetGameObject()->ActiveInHierarchy(), held);
            engine::Transform* text = box->Find("Text");
            ASSERT_NE(text, nullptr);
        }
        engine::PreferenceStore::OpenInMemory();
    }
}
