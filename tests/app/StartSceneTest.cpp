/*
 * Checks how a run picks its first scene. One test looks names up in the shipped build list, and
 * the other two run the game headless, with an unknown scene and with known ones, and judge the
 * result by the exit code and by what appears in the data folder. The build list is shared static
 * state, so the lookup test loads it first and empties it at the end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameRun.h"
#include "app/StartScene.h"
#include "engine/app/Application.h"
#include "engine/assets/ProjectFiles.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/TempFolder.h"

namespace {

std::filesystem::path FreshFolder(const std::string& name) {
    // The run makes the data folder itself.
    std::filesystem::path dir = test::FreshTempFolder("start-scene-" + name);
    // Takes away the empty folder, so that finding it after a run proves the run created it.
    std::filesystem::remove(dir);
    return dir;
}

}  // namespace

TEST(StartScene, TheOptionNamesABuildListSceneAndAnUnknownNameListsTheScenes) {
    ASSERT_TRUE(engine::ProjectFiles::LoadBuildList());
    struct Case {
        const char* name;
        int index;
    };
    // The index is the place in the build list, and -1 means not found. Matching is
    // case-sensitive: "Demo" gives 7, "demo" gives -1.
    const Case cases[] = {{"Boot", 0}, {"Level0", 1}, {"Demo", 7}, {"NoSuch", -1}, {"demo", -1}, {"", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_EQ(app::FindStartScene(c.name, error), c.index);
        if (c.index < 0) {
            EXPECT_NE(error.find("--scene"), std::string::npos);
            EXPECT_NE(error.find("\"" + std::string(c.name) + "\""), std::string::npos);
            EXPECT_NE(error.find("Boot, Level0, Level1, Level2, Level3, Level4, Level5, Demo"), std::string::npos);
        } else {
            EXPECT_TRUE(error.empty());
        }
    }
    // Leaves no list behind for the tests that follow in this process.
    engine::SceneManager::SetBuildList({});

    EXPECT_EQ(app::ParseCommandLine({"--scene", "Demo"}).options.scene, "Demo");
    EXPECT_EQ(app::ParseCommandLine({"--scene"}).exitCode, 2);
}

// The scene name has to be checked before anything is written, so a mistyped name leaves no data
// folder behind.
TEST(StartScene, AnUnknownSceneExitsWithTwoBeforeTheDataDirectoryIsTouched) {
    app::Options options;
    options.headless = true;
    options.scene = "NoSuch";
    const std::filesystem::path data = FreshFolder("unknown");
    options.dataDir = data.string();
    engine::Application::ResetQuit();
    EXPECT_EQ(app::RunGame(options), 2);
    EXPECT_FALSE(std::filesystem::exists(data));
}

TEST(StartScene, TheDemoSceneRunsWithoutTheFirstScenesLevelServices) {
    struct Case {
        const char* scene;
        bool levelServices;  // only the level services store a level record
    };
    const Case cases[] = {{"Demo", false}, {"Boot", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        app::Options options;
        options.headless = true;
        options.seed = 1;
        options.frames = 30;
        options.scene = c.scene;
        const std::filesystem::path data = FreshFolder(c.scene);
        options.dataDir = data.string();
        engine::Application::ResetQuit();
        EXPECT_EQ(app::RunGame(options), 0);
        std::ifstream prefs(data / "prefs.json");
        std::stringstream text;
        text << prefs.rdbuf();
        // A plain text search for the record's key is enough here; a missing prefs.json reads as
        // empty text and counts as no record.
        EXPECT_EQ(text.str().find("LevelInfo") != std::string::npos, c.levelServices);
        std::filesystem::remove_all(data);
    }
}
