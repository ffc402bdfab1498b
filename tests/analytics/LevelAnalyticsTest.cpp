/*
 * Checks what two analytics services are told about a level as its start, win, loss and restart
 * events go over the message bus. Most tests build a Game, which loads the boot scene with the
 * level services, then publish events and compare the recorded lines, order included. The two
 * sides number levels differently, so one match is checked against both. Scene changes take effect
 * over stepped frames, so a load or restart is followed by Step before the next event.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/FrameLoop.h"
#include "game/analytics/PelicanAnalyticsEventsListener.h"
#include "game/analytics/VexLevelAnalyticsService.h"
#include "game/foundation/KelMessageBus.h"
#include "game/level/VexLevelEndEventsListener.h"
#include "game/level/VexLevelLoadService.h"
#include "tests/analytics/AnalyticsTestSupport.h"
#include "tests/level/LevelTestSupport.h"
#include "tests/support/SceneContext.h"

using analytics_test::Finished;
using analytics_test::Progression;
using analytics_test::RecordedSdks;
using analytics_test::Started;
using level_test::FreshStore;
using level_test::ScopedBuildList;
using Lines = std::vector<std::string>;

namespace {

void FillBoot(engine::Scene scene) {
    engine::GameObject* services = engine::GameObject::CreateIn(scene, "LevelServices");
    services->AddComponent<VexLevelLoadService>();
    services->AddComponent<VexLevelEndEventsListener>();
    services->AddComponent<VexLevelAnalyticsService>();
    services->AddComponent<PelicanAnalyticsEventsListener>();
}

/// The game with its level services, started from the boot scene, with the analytics start-up forgotten.
struct Game {
    test::SceneContext ctx;
    RecordedSdks sdks;
    ScopedBuildList build;

    // Members are built in declaration order, so the scene context, the recorders and the build
    // list stand before the body loads anything. Only the analytics lines are cleared afterwards:
    // the publisher's stay, so a test that does not clear them also fails if start-up reported
    // something there.
    explicit Game(std::vector<std::string> scenes) : build(std::move(scenes), {{"Boot", FillBoot}}) {
        FreshStore();
        EXPECT_TRUE(engine::FrameLoop::LoadFirstScene());
        ctx.Step(3);
        sdks.analytics.Clear();
    }

    // What the start screen and the match publish over one level.
    void Play(bool won) {
        KelMessageBus::Publish(VexLevelEvents::OnStart());
        if (won)
            KelMessageBus::Publish(VexLevelEvents::OnSuccess());
        else
            KelMessageBus::Publish(VexLevelEvents::OnFail());
    }
};

TEST(LevelAnalyticsTest, AFreshGamesFirstWinIsLevel0ToAnalyticsAndLevel1ToThePublisher) {
    Game game({"Boot", "Level0", "Level1"});
    game.Play(true);
    // The start adds no analytics line, only the result does; 2 marks a win, while the lost level
    // below expects 3.
    EXPECT_EQ(game.sdks.analytics.Lines(), (Lines{Progression(2, "Level-0")}));
    EXPECT_EQ(game.sdks.publisher.Lines(), (Lines{Started("1"), Finished(true, "1")}));
}

TEST(LevelAnalyticsTest, AfterTheLevelsWrappedAWinInLevel0IsLevel5ToAnalyticsAndStillLevel1ToThePublisher) {
    Game game({"Boot", "Level0", "Level1", "Level2", "Level3", "Level4"});
    // Level0 is active after boot, so five loads run through Level1 to Level4 and back to Level0.
    // Analytics goes on counting to 5, while the publisher's number follows the scene, 0 + 1.
    for (int i = 0; i < 5; ++i) {
        KelMessageBus::Publish(VexLevelEvents::OnLoadNext());
        game.ctx.Step(2);
    }
    ASSERT_EQ(engine::SceneManager::GetActiveScene().Name(), "Level0");
    game.sdks.Clear();

    game.Play(true);
    EXPECT_EQ(game.sdks.analytics.Lines(), (Lines{Progression(2, "Level-5")}));
    EXPECT_EQ(game.sdks.publisher.Lines(), (Lines{Started("1"), Finished(true, "1")}));
}

TEST(LevelAnalyticsTest, ALevelLostAndRestartedIsReportedTwiceWithTheSameNumbers) {
    Game game({"Boot", "Level0", "Level1"});
    KelMessageBus::Publish(VexLevelEvents::OnLoadNext());
    game.ctx.Step(2);
    game.sdks.Clear();

    game.Play(false);
    KelMessageBus::Publish(VexLevelEvents::OnRestart());
    game.ctx.Step(2);
    game.Play(false);
    EXPECT_EQ(game.sdks.analytics.Lines(), (Lines{Progression(3, "Level-1"), Progression(3, "Level-1")}));
    EXPECT_EQ(game.sdks.publisher.Lines(),
              (Lines{Started("2"), Finished(false, "2"), Started("2"), Finished(false, "2")}));
}

TEST(LevelAnalyticsTest, AStartBeforeAnyLevelSceneLoadedIsReportedAsLevel0) {
    test::SceneContext ctx;
    RecordedSdks sdks;
    ctx.Make("Publisher")->AddComponent<PelicanAnalyticsEventsListener>();
    ctx.Step(1);
    KelMessageBus::Publish(VexLevelEvents::OnStart());
    EXPECT_EQ(sdks.publisher.Lines(), (Lines{Started("0")}));
}

TEST(LevelAnalyticsTest, BothListenersStopReportingOnceTornDown) {
    Game game({"Boot", "Level0"});
    // Destroying the components must end their listening, since Play still publishes a start and a
    // win.
    engine::DestroyImmediate(VexLevelAnalyticsService::Instance());
    engine::DestroyImmediate(PelicanAnalyticsEventsListener::Instance());
    game.Play(true);
    EXPECT_TRUE(game.sdks.analytics.Lines().empty());
    EXPECT_TRUE(game.sdks.publisher.Lines().empty());
}

}  // namespace
