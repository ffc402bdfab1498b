/*
 * Follows the way from a lost level to the credits and back, and checks that the credits can be
 * read. The first test boots the game with its full build list and presses the real button; the
 * second loads the credits scene alone and compares text colours with the floor.
 */
#include <gtest/gtest.h>

#include "engine/assets/ObjectFile.h"
#include "engine/assets/ProjectFiles.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Palette.h"
#include "engine/scene/Objects.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/level/VexFailLevelView.h"
#include "tests/content/ContentTestSupport.h"

namespace {

bool Loaded(const char* name) {
    return engine::SceneManager::GetSceneByName(name).IsLoaded();
}

}  // namespace

TEST(CreditsFlow, TheEndScreensCreditsButtonShowsTheCreditsWhichGoBackToTheLevelTheRecordNamesAfterTheirDelay) {
    test::SceneContext ctx;
    content_test::GameAssets assets;
    // An in-memory store starts with no saved progress, so the boot leads to Level0, and nothing
    // is written to the player's own preferences.
    engine::PreferenceStore::OpenInMemory();
    // The flow passes through Boot, Level0 and Credits by name, so it needs the game's whole list
    // and not the single entry that LoadScene sets up.
    ASSERT_TRUE(engine::ProjectFiles::LoadBuildList());
    engine::ObjectFile::Install();
    engine::SceneManager::LoadScene("Boot");
    ctx.Step(5);
    ASSERT_TRUE(Loaded("Level0"));

    engine::GameObject* canvas = content_test::Root(engine::SceneManager::GetSceneByName("Level0"), "LevelCanvas");
    ASSERT_NE(canvas, nullptr);
    auto* fail = canvas->GetTransform()->Find("FailScreen")->GetGameObject()->GetComponent<VexFailLevelView>();
    ASSERT_NE(fail, nullptr);
    fail->Show();
    ctx.Step(20);
    engine::Transform* credits = fail->GetTransform()->Find("CreditsButton");
    ASSERT_NE(credits, nullptr);
    credits->GetGameObject()->GetComponent<engine::Button>()->Click();
    ctx.Step(3);
    EXPECT_TRUE(Loaded("Credits"));
    EXPECT_FALSE(Loaded("Level0"));

    // At 60 frames a second, 3 + 300 frames are about 5.05 seconds, just short of the delay. The
    // 65 frames after that bring the total to 368, about 6.1 seconds, just past it.
    ctx.Step(5 * 60);
    EXPECT_TRUE(Loaded("Credits")) << "the credits show for six seconds";
    ctx.Step(65);
    EXPECT_TRUE(Loaded("Level0"));
    EXPECT_FALSE(Loaded("Credits"));
}

// The credits' white lines are read against the floor in front of the camera, like the court's labels.
TEST(CreditsFlow, TheCreditsLinesAndHintStandOutFromTheFloorBehindThem) {
    test::SceneContext ctx;
    content_test::GameAssets assets;
    engine::PreferenceStore::OpenInMemory();
    engine::Scene scene = content_test::LoadScene(ctx, "Credits");
    engine::GameObject* floor = content_test::Root(scene, "Floor");
    engine::GameObject* canvas = content_test::Root(scene, "CreditsCanvas");
    ASSERT_NE(floor, nullptr);
    ASSERT_NE(canvas, nullptr);
    // The plain material colour, with no lighting applied.
    const engine::Color ground = floor->GetComponent<engine::MeshRenderer>()->GetMaterial().color;
    for (const char* path : {"Lines", "BackButton/Hint"}) {
        const engine::Color ink =
            canvas->GetTransform()->Find(path)->GetGameObject()->GetComponent<engine::Text>()->GetColor();
        EXPECT_GE(engine::Palette::ContrastRatio(ink, ground), 3.0f) << path;
    }
}
