/*
 * Checks how the level record and the user record are read from the preference store at start and
 * written back at quit. A test puts texts into the store, launches the game through the boot scene
 * and then compares the stored text, the entities in memory and the log. A missing record or a
 * stored null gives a fresh one. An unreadable one is first copied to a key ending in ".damaged",
 * or to a numbered key if that is taken. The store must be filled before the launch, as the
 * records are read then.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/scene/SceneRuntime.h"
#include "game/level/VexAutoSaveService.h"
#include "game/level/VexLevelInfoService.h"
#include "game/level/VexLevelLoadService.h"
#include "game/level/VexUserInfoService.h"
#include "tests/level/LevelTestSupport.h"
#include "tests/support/SceneContext.h"

using level_test::FreshStore;
using level_test::ScopedBuildList;
using level_test::Stored;

namespace {

// Compared as whole texts, so the order of the members and the lack of spaces count too.
constexpr const char* kFreshLevelRecord = R"({"CurrentLevelIndex":0,"FakeLevelIndex":0})";
constexpr const char* kFreshUserRecord = R"({"UserName":"You"})";

// The first scene of the game: the level services as the boot scene holds them.
void FillBoot(engine::Scene scene) {
    engine::GameObject* services = engine::GameObject::CreateIn(scene, "LevelServices");
    services->AddComponent<VexLevelLoadService>();
    services->AddComponent<VexAutoSaveService>();
}

// Starts the game from its first scene and lets the first level come in.
void Launch(test::SceneContext& ctx) {
    // A failed assertion here ends Launch alone; the calling test runs on.
    ASSERT_TRUE(engine::FrameLoop::LoadFirstScene());
    ctx.Step(3);
}

TEST(LevelRecordsTest, AFirstRunStoresAFreshLevelRecordAndAUserRecordNamedYou) {
    test::SceneContext ctx;
    FreshStore();
    ScopedBuildList build({"Boot", "Level0"}, {{"Boot", FillBoot}});
    Launch(ctx);

    // Both records are in the store right after the launch, without a quit.
    EXPECT_EQ(Stored("LevelInfo"), kFreshLevelRecord);
    EXPECT_EQ(Stored("UserInfo"), kFreshUserRecord);
    VexLevelInfoEntity* record = VexLevelInfoService::Instance()->LevelInfo();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->CurrentLevelIndex(), 0);
    EXPECT_EQ(record->FakeLevelIndex(), 0);
    ASSERT_NE(VexUserInfoService::Instance()->UserInfo(), nullptr);
    EXPECT_EQ(VexUserInfoService::Instance()->UserInfo()->UserName(), "You");
}

TEST(LevelRecordsTest, ASecondRunReadsBothRecordsBackAndWritesNothingAtStart) {
    test::SceneContext ctx;
    engine::PreferenceStore& store = FreshStore();
    // Spaced texts: a rewrite at start would come out compact.
    const std::string level = R"({ "CurrentLevelIndex": 1, "FakeLevelIndex": 7 })";
    const std::string user = R"({ "UserName": "Mara" })";
    store.SetString("LevelInfo", level);
    store.SetString("UserInfo", user);
    ScopedBuildList build({"Boot", "Level0", "Level1"}, {{"Boot", FillBoot}});
    Launch(ctx);

    EXPECT_EQ(Stored("LevelInfo"), level);
    EXPECT_EQ(Stored("UserInfo"), user);
    // The count of 7 is larger than the number of levels in the build, which is fine: only the
    // other index has to name a scene.
    EXPECT_EQ(VexLevelInfoService::Instance()->LevelInfo()->CurrentLevelIndex(), 1);
    EXPECT_EQ(VexLevelInfoService::Instance()->LevelInfo()->FakeLevelIndex(), 7);
    EXPECT_EQ(VexUserInfoService::Instance()->UserInfo()->UserName(), "Mara");
    EXPECT_EQ(engine::SceneManager::GetActiveScene().Name(), "Level1");
}

TEST(LevelRecordsTest, ARecordWithAMemberMissingKeepsTheMissingMemberAtZero) {
    test::SceneContext ctx;
    FreshStore().SetString("LevelInfo", R"({"CurrentLevelIndex":2})");
    ScopedBuildList build({"Boot", "Level0", "Level1", "Level2"}, {{"Boot", FillBoot}});
    Launch(ctx);

    VexLevelInfoEntity* record = VexLevelInfoService::Instance()->LevelInfo();
    EXPECT_EQ(record->CurrentLevelIndex(), 2);
    // A missing member is no damage: the index of 2 is still used and its scene loaded.
    EXPECT_EQ(record->FakeLevelIndex(), 0);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().Name(), "Level2");
}

TEST(LevelRecordsTest, AStoredNullCountsAsNoRecordAndAFreshOneIsStored) {
    test::SceneContext ctx;
    FreshStore().SetString("LevelInfo", "null");
    ScopedBuildList build({"Boot", "Level0"}, {{"Boot", FillBoot}});
    engine::LogCapture log;
    Launch(ctx);

    EXPECT_EQ(Stored("LevelInfo"), kFreshLevelRecord);
    // Unlike damaged text, a stored null is replaced without a warning.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
}

TEST(LevelRecordsTest, AnUnreadableLevelRecordIsKeptAsideAndTheGameStartsOverWithAWarning) {
    const std::vector<std::string> damaged = {
        R"({"CurrentLevelIndex":)",                           // cut off mid-write
        R"([0, 0])",                                          // not an object
        R"({"CurrentLevelIndex":"two"})",                     // a member of the wrong type
        R"({"CurrentLevelIndex":1.5})",                       // not an integer
        R"({"CurrentLevelIndex":99999999999})",               // out of range
        R"({"CurrentLevelIndex":1e400})",                     // past a double: the JSON library throws its own error
        std::string(100000, '[') + std::string(100000, ']'),  // nested far past any record
    };
    for (const std::string& text : damaged) {
        SCOPED_TRACE(text);
        test::SceneContext ctx;
        // The store is emptied for each text. Otherwise the copy from the round before would hold
        // the ".damaged" key and the next one would go to ".damaged.2".
        FreshStore().SetString("LevelInfo", text);
        ScopedBuildList build({"Boot", "Level0"}, {{"Boot", FillBoot}});
        engine::LogCapture log;
        Launch(ctx);

        EXPECT_EQ(Stored("LevelInfo"), kFreshLevelRecord);
        // The copy must match the stored text exactly, however broken or long it is.
        EXPECT_EQ(Stored("LevelInfo.damaged"), text);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "'LevelInfo'"));
        // The warning also names the key of the copy, so the old text can be found again.
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "LevelInfo.damaged"));
        EXPECT_EQ(engine::SceneManager::GetActiveScene().Name(), "Level0");
    }
}

TEST(LevelRecordsTest, ARecordStoredAsANumberIsKeptAsideAsText) {
    test::SceneContext ctx;
    // Stored as an integer, not as text, so reading the record must cope with another value type.
    // The copy holds the number written out as "42".
    FreshStore().SetInt("UserInfo", 42);
    ScopedBuildList build({"Boot", "Level0"}, {{"Boot", FillBoot}});
    engine::LogCapture log;
    Launch(ctx);

    EXPECT_EQ(Stored("UserInfo"), kFreshUserRecord);
    EXPECT_EQ(Stored("UserInfo.damaged"), "42");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "user record"));
}

TEST(LevelRecordsTest, ASecondDamagedRecordDoesNotOverwriteTheFirstCopy) {
    test::SceneContext ctx;
    engine::PreferenceStore& store = FreshStore();
    // The first key is already taken, so the new copy has to go to ".damaged.2" and "older" must
    // survive.
    store.SetString("UserInfo.damaged", "older");
    store.SetString("UserInfo", R"({"UserName":5})");
    ScopedBuildList build({"Boot", "Level0"}, {{"Boot", FillBoot}});
    engine::LogCapture log;
    Launch(ctx);

    EXPECT_EQ(Stored("UserInfo.damaged"), "older");
    EXPECT_EQ(Stored("UserInfo.damaged.2"), R"({"UserName":5})");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "UserInfo.damaged.2"));
    EXPECT_EQ(Stored("UserInfo"), kFreshUserRecord);
}

TEST(LevelRecordsTest, QuittingWritesBothRecordsEvenWhenNothingChanged) {
    test::SceneContext ctx;
    engine::PreferenceStore& store = FreshStore();
    ScopedBuildList build({"Boot", "Level0"}, {{"Boot", FillBoot}});
    Launch(ctx);
    // Written behind the services' back after they loaded their records. Only a write at quit can
    // bring the right texts back, and no record was changed that could have caused one earlier.
    store.SetString("LevelInfo", "overwritten");
    store.SetString("UserInfo", "overwritten");

    engine::SceneRuntime::Get().Quit();
    EXPECT_EQ(Stored("LevelInfo"), kFreshLevelRecord);
    EXPECT_EQ(Stored("UserInfo"), kFreshUserRecord);
}

TEST(LevelRecordsTest, QuittingBeforeTheRecordsWereLoadedLeavesTheStoredRecordsAlone) {
    test::SceneContext ctx;
    engine::PreferenceStore& store = FreshStore();
    const std::string level = R"({"CurrentLevelIndex":3,"FakeLevelIndex":9})";
    store.SetString("LevelInfo", level);
    // A scene with the auto-save service but no level loading service: nobody loads the level record.
    ctx.Make("AutoSave")->AddComponent<VexAutoSaveService>();
    engine::LogCapture log;
    // The auto-save service gets its first frame, but the level record is still not loaded when
    // the game quits.
    ctx.Step(1);

    engine::SceneRuntime::Get().Quit();
    // A write at this point could hold only default values and would wipe out level 3 and the
    // count of 9, so the service skips it and logs a warning.
    EXPECT_EQ(Stored("LevelInfo"), level);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "never loaded"));
}

}  // namespace
