/*
 * Plays whole levels the way a player does: scenes are built from JSON files, a scripted finger
 * taps the buttons, and frames are stepped by hand. PhoneGame sets up the store, screen, input and
 * build list, launches the game and offers lookups by object path. The tests publish the outcome
 * of a level themselves, then follow it through the end screen, the button, the next scene load,
 * the stored record and the lines sent to the analytics and publisher SDKs. Taps and fades need
 * frames to pass, so each check comes after enough steps.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/app/FrameLoop.h"
#include "engine/assets/AssetPaths.h"
#include "engine/assets/ObjectFile.h"
#include "engine/core/Log.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/scene/SceneRuntime.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/foundation/KelMessageBus.h"
#include "tests/analytics/AnalyticsTestSupport.h"
#include "tests/level/LevelTestSupport.h"
#include "tests/support/SceneContext.h"

using analytics_test::Finished;
using analytics_test::Progression;
using analytics_test::RecordedSdks;
using analytics_test::Started;
using level_test::FreshStore;
using level_test::LevelEventLog;
using level_test::ScopedBuildList;
using level_test::Stored;
using Lines = std::vector<std::string>;

namespace {

// The adapter is made on first access by the level analytics service: the base and its start both initialise.
constexpr const char* kInitialize = R"({"call":"initialize"})";
// Comes to 63 frames, counted from the moment the outcome is published.
constexpr int kShowFrames = 45 + 15 + 3;  // the end screens' delay and fade, and a little more

std::string SceneFile(const char* name) {
    return (engine::AssetPaths::Root().parent_path() / "tests" / "level" / "scenes" / name).string();
}

/// The game on a 720 x 1280 phone: the boot scene with the level services and two levels, each holding the
/// level canvas, all from files, with a finger the test moves.
struct PhoneGame {
    // Members are destroyed in reverse order, so the scene context outlives the finger, the
    // recorded SDKs, the build list and the log capture declared after it.
    test::SceneContext ctx;
    engine::ScriptedInputSource finger;
    RecordedSdks sdks;
    ScopedBuildList build;
    engine::LogCapture log;

    PhoneGame() : build({"Boot", "Level0", "Level1"}) {
        // The store is emptied before the first scene loads, because the level services read their
        // records as they start.
        FreshStore();
        engine::Screen::SetSize(720, 1280);
        engine::Input::SetSource(&finger);
        engine::ObjectFile::ClearCache();
        auto fromFile = [](const char* file) {
            // The file name is captured as a pointer and used later, when the scene loads. That
            // holds because string literals live as long as the program.
            return [file](engine::Scene target) { engine::ObjectFile::BuildSceneFromFile(target, SceneFile(file)); };
        };
        build.Fill("Boot", fromFile("LevelFlowBoot.json"));
        // Both levels come from the same file, so a difference in their label can come only from
        // the stored record, not from the scene.
        build.Fill("Level0", fromFile("LevelFlowLevel.json"));
        build.Fill("Level1", fromFile("LevelFlowLevel.json"));
        EXPECT_TRUE(engine::FrameLoop::LoadFirstScene());
        // These frames carry the game from the boot scene into Level0; the tests begin there.
        ctx.Step(3);
    }
    ~PhoneGame() {
        // Input holds a pointer to the finger. The destructor body runs before members are
        // destroyed, so the pointer is cleared while the finger still exists.
        engine::Input::SetSource(nullptr);
        engine::Screen::Reset();
    }

    engine::GameObject* Find(const std::string& path) const { return engine::GameObject::Find(path); }

    std::string Label() const {
        engine::GameObject* text = Find("LevelCanvas/LevelLabel/Text");
        return text != nullptr ? text->GetComponent<engine::Text>()->GetText() : "<no label>";
    }

    bool Showing(const std::string& path) const {
        engine::GameObject* screen = Find(path);
        // A screen counts as showing when its canvas group takes input. A path that finds nothing
        // gives false as well, just like a hidden screen.
        return screen != nullptr && screen->GetComponent<engine::CanvasGroup>()->Interactable();
    }

    // A tap in the middle of the object at `path`, as a finger gives it.
    void Tap(const std::string& path) {
        engine::GameObject* target = Find(path);
        // A failed assertion leaves Tap but not the calling test, which goes on without the tap.
        ASSERT_NE(target, nullptr) << path;
        engine::ScreenRect r = target->GetComponent<engine::RectTransform>()->ScreenRectangle();
        // The middle is the corner plus half the size: a rectangle at x 100 with width 200 is
        // pressed at x 200. Press and release each get a frame of their own, so the game sees the
        // finger down and then up.
        finger.Press(engine::Vector2(r.x + r.width * 0.5f, r.y + r.height * 0.5f));
        ctx.Step(1);
        finger.Release();
        ctx.Step(1);
    }
};

TEST(LevelFlowSceneTest, ALevelIsStartedByATapWonAndLeftByTheNextButtonOfTheSuccessScreen) {
    PhoneGame game;
    LevelEventLog events;
    ASSERT_EQ(engine::SceneManager::GetActiveScene().Name(), "Level0");
    EXPECT_EQ(game.Label(), "Level 1");
    EXPECT_TRUE(game.Find("LevelCanvas/StartScreen") != nullptr);
    EXPECT_FALSE(game.Showing("LevelCanvas/SuccessScreen"));
    EXPECT_FALSE(game.Showing("LevelCanvas/FailScreen"));

    game.Tap("LevelCanvas/StartScreen/Prompt");
    EXPECT_EQ(events.Count("OnStart"), 1);
    game.ctx.Step(20);
    // After 20 frames the start screen can no longer be found by its path.
    EXPECT_EQ(game.Find("LevelCanvas/StartScreen"), nullptr);

    KelMessageBus::Publish(VexLevelEvents::OnSuccess());
    // No frame is stepped between the publish and this lookup: the effect must be there as soon as
    // OnSuccess has been delivered.
    engine::GameObject* celebration = game.Find("LevelCanvas/EffectsPlayer/Celebration");
    ASSERT_NE(celebration, nullptr);
    EXPECT_TRUE(celebration->GetTransform()->Position() == engine::Vector3(0, 2, 0));
    EXPECT_TRUE(celebration->GetTransform()
                    ->Find("Gold")
                    ->GetGameObject()
                    ->GetComponent<engine::ParticleSystem>()
                    ->IsPlaying());
    game.ctx.Step(kShowFrames);
    EXPECT_TRUE(game.Showing("LevelCanvas/SuccessScreen"));
    EXPECT_FALSE(game.Showing("LevelCanvas/FailScreen"));

    game.Tap("LevelCanvas/SuccessScreen/NextButton");
    game.ctx.Step(3);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().Name(), "Level1");
    EXPECT_EQ(game.Label(), "Level 2");
    // The label shows FakeLevelIndex plus one, so the stored 1 matches "Level 2" above.
    EXPECT_EQ(Stored("LevelInfo"), R"({"CurrentLevelIndex":1,"FakeLevelIndex":1})");
    EXPECT_EQ(events.Count("OnLoadNext"), 1);
    EXPECT_EQ(events.Count("OnEnd"), 1);

    // Whole lists are compared, so an extra line fails the test. Level1 is loaded by now but
    // nobody has tapped its start screen, and accordingly neither list mentions a second level.
    // The analytics line names the level by its index from 0, the publisher by its number from 1.
    EXPECT_EQ(game.sdks.analytics.Lines(), (Lines{kInitialize, kInitialize, Progression(2, "Level-0")}));
    EXPECT_EQ(game.sdks.publisher.Lines(), (Lines{Started("1"), Finished(true, "1")}));
    EXPECT_EQ(game.log.Count(engine::LogLevel::Error), 0);
}

TEST(LevelFlowSceneTest, ALostLevelIsReplayedByTheRestartButtonOfTheFailScreen) {
    PhoneGame game;
    game.Tap("LevelCanvas/StartScreen/Prompt");
    KelMessageBus::Publish(VexLevelEvents::OnFail());
    game.ctx.Step(kShowFrames);
    ASSERT_TRUE(game.Showing("LevelCanvas/FailScreen"));

    game.Tap("LevelCanvas/FailScreen/RestartButton");
    game.ctx.Step(3);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().Name(), "Level0");
    EXPECT_EQ(game.Label(), "Level 1");
    // The restart loads the scene anew, so the start screen removed by the first tap is back and
    // the level waits for another tap.
    EXPECT_NE(game.Find("LevelCanvas/StartScreen"), nullptr);
    EXPECT_FALSE(game.Showing("LevelCanvas/FailScreen"));
    // A replay moves neither index; compare the win above, where both go to 1.
    EXPECT_EQ(Stored("LevelInfo"), R"({"CurrentLevelIndex":0,"FakeLevelIndex":0})");
    // A loss is sent with 3 where the win is sent with 2.
    EXPECT_EQ(game.sdks.analytics.Lines(), (Lines{kInitialize, kInitialize, Progression(3, "Level-0")}));

    engine::SceneRuntime::Get().Quit();
    EXPECT_EQ(Stored("UserInfo"), R"({"UserName":"You"})");
    EXPECT_EQ(game.log.Count(engine::LogLevel::Error), 0);
}

}  // namespace
