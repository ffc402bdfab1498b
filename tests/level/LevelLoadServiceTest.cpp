/*
 * Checks how the level loading service finds level scenes in the build list, picks one from the
 * stored record, and moves on or restarts. Most tests follow one path: prepare the store and the
 * build list, load the boot scene with the service on it, and step frames until the level is in.
 * They then call the service and compare the active scene, the stored record, the announced events
 * or the logged messages. CurrentLevelIndex chooses the scene and wraps round, while
 * FakeLevelIndex counts the levels passed and keeps growing. Loads finish in a later frame, so a
 * scene check needs steps before it.
 */
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "engine/app/FrameLoop.h"
#include "engine/core/Log.h"
#include "game/level/VexLevelEndEventsListener.h"
#include "game/level/VexLevelInfoService.h"
#include "game/level/VexLevelLoadService.h"
#include "tests/level/LevelTestSupport.h"
#include "tests/support/SceneContext.h"

using level_test::FreshStore;
using level_test::LevelEventLog;
using level_test::ScopedBuildList;
using level_test::SeenEvent;
using level_test::Stored;

/// The level loading service with its list of level scenes in view.
class LevelLoadProbe : public VexLevelLoadService {
    ENGINE_TYPE(LevelLoadProbe, VexLevelLoadService)
public:
    using VexLevelLoadService::LevelScenes;
};
ENGINE_REGISTER(LevelLoadProbe, "tests.level") {}

namespace {

constexpr const char* kNotInBuildSettings = "because of not found in build settings";
constexpr const char* kNotInLevelScenes = "because of not found in level scenes indexes";

void FillBoot(engine::Scene scene) {
    engine::GameObject* services = engine::GameObject::CreateIn(scene, "LevelServices");
    // The probe stands where the game has the plain service, which is what lets Service() cast the
    // shared instance to it.
    services->AddComponent<LevelLoadProbe>();
    services->AddComponent<VexLevelEndEventsListener>();
}

LevelLoadProbe* Service() {
    // Gives null if the instance is not a probe, so it is meant for tests whose boot scene is
    // FillBoot.
    return dynamic_cast<LevelLoadProbe*>(VexLevelLoadService::Instance());
}

VexLevelInfoEntity& Record() {
    // Hands out the live record by reference, so a test can change what the service will read
    // next. It must not be called before the record is loaded, as the pointer is not checked.
    return *VexLevelInfoService::Instance()->LevelInfo();
}

std::string ActiveScene() {
    return engine::SceneManager::GetActiveScene().Name();
}

struct Found {
    int buildIndex;
    int levelIndex;
    std::string name;
};

TEST(LevelLoadServiceTest, LevelScenesAreFoundByTheNumberEndingTheirNameInBuildOrder) {
    struct Case {
        std::vector<std::string> build;
        std::vector<Found> expected;
    };
    // A scene counts when its name ends in "Level" and digits; text before that is allowed, so
    // "BonusLevel3" is level 3 and "Level007" is level 7. "Level3b", "level4" and "Level" drop
    // out. Skipped scenes still take a build index, which is why "Level007" has 6. The list keeps
    // build order: level 10 stays before level 2.
    const std::vector<Case> cases = {
        {{"Boot", "Level0", "Level1", "Level2"}, {{1, 0, "Level0"}, {2, 1, "Level1"}, {3, 2, "Level2"}}},
        {{"Boot", "Level0", "Level10", "Level2"}, {{1, 0, "Level0"}, {2, 10, "Level10"}, {3, 2, "Level2"}}},
        {{"Boot", "Level0", "BonusLevel3", "Level3b", "level4", "Level", "Level007"},
         {{1, 0, "Level0"}, {2, 3, "BonusLevel3"}, {6, 7, "Level007"}}},
        {{"Boot", "Menu"}, {}},
        // A dot is part of the name; the largest int has no next level number to show.
        {{"Boot", "Level0", "Level0.5", "Level3.old", "Bonus.Level1", "Level2147483647"},
         {{1, 0, "Level0"}, {4, 1, "Bonus.Level1"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.build.back());
        // Context, store and build list are made anew for each case, so no scene or record carries
        // over.
        test::SceneContext ctx;
        FreshStore();
        ScopedBuildList build(c.build, {{"Boot", FillBoot}});
        engine::LogCapture log;
        ASSERT_TRUE(engine::FrameLoop::LoadFirstScene());
        ctx.Step(1);

        const std::deque<VexLevelScene>& found = Service()->LevelScenes();
        // The sizes must match before the loop, which indexes both lists with the same counter.
        ASSERT_EQ(found.size(), c.expected.size());
        for (std::size_t i = 0; i < found.size(); ++i) {
            EXPECT_EQ(found[i].BuildIndex(), c.expected[i].buildIndex);
            EXPECT_EQ(found[i].LevelIndex(), c.expected[i].levelIndex);
            EXPECT_EQ(found[i].Name(), c.expected[i].name);
            // In this build list a scene's path is simply its name.
            EXPECT_EQ(found[i].Path(), c.expected[i].name);
        }
    }
}

TEST(LevelLoadServiceTest, TheFirstStartLoadsTheFirstLevelScene) {
    test::SceneContext ctx;
    FreshStore();
    ScopedBuildList build({"Boot", "Level0", "Level1", "Level2"}, {{"Boot", FillBoot}});
    LevelEventLog events;
    ASSERT_TRUE(engine::FrameLoop::LoadFirstScene());
    ctx.Step(3);

    EXPECT_EQ(engine::SceneManager::GetActiveScene().BuildIndex(), 1);
    // The boot scene is loaded too but is no level scene, so it leaves no event.
    EXPECT_EQ(events.Events(), (std::vector<SeenEvent>{{"OnLoad", "Level0"}}));
}

TEST(LevelLoadServiceTest, ABuildListWithoutLevelScenesReportsTheBuildSettingsMessageForIndexZero) {
    test::SceneContext ctx;
    FreshStore();
    ScopedBuildList build({"Boot", "Menu"}, {{"Boot", FillBoot}});
    engine::LogCapture log;
    ASSERT_TRUE(engine::FrameLoop::LoadFirstScene());
    ctx.Step(3);

    // A fresh record asks for index 0 and no scene has it. The error names that index and the game
    // stays in the boot scene.
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, std::string("Couldn't load level at index '0' ") + kNotInBuildSettings));
    EXPECT_EQ(ActiveScene(), "Boot");
}

TEST(LevelLoadServiceTest, ALevelNumberTooLargeForAnIntegerLeavesOnlyThatSceneOut) {
    test::SceneContext ctx;
    FreshStore();
    ScopedBuildList build({"Boot", "Level0", "Level99999999999", "Level1"}, {{"Boot", FillBoot}});
    engine::LogCapture log;
    ASSERT_TRUE(engine::FrameLoop::LoadFirstScene());
    ctx.Step(3);

    // The scene with the unusable number is left out and named in an error, while Level1, listed
    // after it, is still found.
    ASSERT_EQ(Service()->LevelScenes().size(), 2u);
    EXPECT_EQ(Service()->LevelScenes()[1].Name(), "Level1");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Level99999999999"));
    EXPECT_EQ(ActiveScene(), "Level0");
}

TEST(LevelLoadServiceTest, TheNextLevelAfterTheLastWrapsToTheFirstAndTheCountKeepsGrowing) {
    test::SceneContext ctx;
    FreshStore().SetString("LevelInfo", R"({"CurrentLevelIndex":2,"FakeLevelIndex":4})");
    ScopedBuildList build({"Boot", "Level0", "Level1", "Level2"}, {{"Boot", FillBoot}});
    ASSERT_TRUE(engine::FrameLoop::LoadFirstScene());
    ctx.Step(3);
    ASSERT_EQ(ActiveScene(), "Level2");

    // Index 2 is the last of three levels, so it wraps to 0, while the count goes from 4 to 5.
    Service()->LoadNextLevel();
    // The record is stored before the load starts, so the next level's components read the new values.
    EXPECT_EQ(Stored("LevelInfo"), R"({"CurrentLevelIndex":0,"FakeLevelIndex":5})");
    // The load has only been asked for: the old level stays active until frames are stepped.
    EXPECT_EQ(ActiveScene(), "Level2");
    ctx.Step(2);
    EXPECT_EQ(ActiveScene(), "Level0");
}

TEST(LevelLoadServiceTest, FiveNextLevelsOverFiveLevelsRunTheIndexRoundOnceAndTheCountToFive) {
    test::SceneContext ctx;
    FreshStore();
    ScopedBuildList build({"Boot", "Level0", "Level1", "Level2", "Level3", "Level4"}, {{"Boot", FillBoot}});
    ASSERT_TRUE(engine::FrameLoop::LoadFirstScene());
    ctx.Step(3);

    std::vector<int> indexes;
    for (int i = 0; i < 5; ++i) {
        Service()->LoadNextLevel();
        // Each load is given its frames before the next is asked for.
        ctx.Step(2);
        indexes.push_back(Record().CurrentLevelIndex());
    }
    EXPECT_EQ(indexes, (std::vector<int>{1, 2, 3, 4, 0}));
    EXPECT_EQ(Record().FakeLevelIndex(), 5);
    EXPECT_EQ(ActiveScene(), "Level0");
}

TEST(LevelLoadServiceTest, AnIndexNamingNoLevelIsReportedOnRestartAndAdvancesOnNext) {
    test::SceneContext ctx;
    FreshStore();
    ScopedBuildList build({"Boot", "Level0", "Level1", "Level2", "Level3", "Level4"}, {{"Boot", FillBoot}});
    ASSERT_TRUE(engine::FrameLoop::LoadFirstScene());
    ctx.Step(3);
    // Changed in the live record after the start, because a stored index without a level is put
    // right while the game starts.
    Record().SetCurrentLevelIndex(9);
    engine::LogCapture log;

    // Restart reports the bad index and leaves it at 9; the message for Next below shows it moving
    // from there to 10.
    Service()->RestartLevel();
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, std::string("Couldn't load level at index '9' ") + kNotInLevelScenes));
    Service()->LoadNextLevel();
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, std::string("Couldn't load level at index '10' ") + kNotInLevelScenes));
    // The step is stored even though no scene could be loaded: 9 becomes 10 with no wrap to 0, and
    // the count goes from 0 to 1.
    EXPECT_EQ(Stored("LevelInfo"), R"({"CurrentLevelIndex":10,"FakeLevelIndex":1})");
    ctx.Step(2);
    EXPECT_EQ(ActiveScene(), "Level0");
}

TEST(LevelLoadServiceTest, AStoredIndexOfARemovedLevelGoesBackToTheFirstLevelAtStart) {
    test::SceneContext ctx;
    FreshStore().SetString("LevelInfo", R"({"CurrentLevelIndex":9,"FakeLevelIndex":12})");
    ScopedBuildList build({"Boot", "Level0", "Level1", "Level2", "Level3", "Level4"}, {{"Boot", FillBoot}});
    engine::LogCapture log;
    ASSERT_TRUE(engine::FrameLoop::LoadFirstScene());
    ctx.Step(3);

    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "'9' names no level scene"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    // At start a stale index is replaced by 0 with just a warning. The count of 12 is kept, so the
    // player's level number does not fall back.
    EXPECT_EQ(Stored("LevelInfo"), R"({"CurrentLevelIndex":0,"FakeLevelIndex":12})");
    EXPECT_EQ(ActiveScene(), "Level0");
}

TEST(LevelLoadServiceTest, OnlyLevelScenesAreAnnouncedAsTheyLoadAndUnload) {
    test::SceneContext ctx;
    FreshStore();
    ScopedBuildList build({"Boot", "Level0", "Menu", "Level1"}, {{"Boot", FillBoot}});
    LevelEventLog events;
    ASSERT_TRUE(engine::FrameLoop::LoadFirstScene());
    ctx.Step(3);

    // Menu sits between the levels: leaving Level0 for it is announced, but neither its own
    // loading nor its unloading is.
    engine::SceneManager::LoadScene("Menu");
    ctx.Step(2);
    // The argument is a level index, not a build index: Level1 is at build index 3, and build
    // index 1 would be Level0.
    Service()->LoadLevel(1);
    ctx.Step(2);
    // LoadLevel(1) left the record at 0, so the restart goes by the record and brings back Level0
    // instead of reloading Level1.
    Service()->RestartLevel();
    ctx.Step(2);

    EXPECT_EQ(events.Events(), (std::vector<SeenEvent>{{"OnLoad", "Level0"},
                                                       {"OnUnLoad", "Level0"},
                                                       {"OnLoad", "Level1"},
                                                       {"OnUnLoad", "Level1"},
                                                       {"OnLoad", "Level0"}}));
}

TEST(LevelLoadServiceTest, TheServiceStopsAnnouncingScenesOnceItIsTornDown) {
    test::SceneContext ctx;
    FreshStore();
    ScopedBuildList build({"Boot", "Level0", "Level1"}, {{"Boot", FillBoot}});
    ASSERT_TRUE(engine::FrameLoop::LoadFirstScene());
    ctx.Step(3);
    // Created after the launch, so the first OnLoad is not in it and an empty list is the right
    // result.
    LevelEventLog events;

    // Takes the whole services object away, the end events listener included. The scene is then
    // changed through the scene manager, since the service is gone.
    engine::DestroyImmediate(Service()->GetGameObject());
    engine::SceneManager::LoadScene("Level1");
    ctx.Step(2);
    EXPECT_TRUE(events.Events().empty());
}

}  // namespace
