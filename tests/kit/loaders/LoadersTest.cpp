/*
 * Checks when a delayed invoker calls its loader, which scene and mode the loaders by index and by
 * name ask for, and which faulty setups the scene checks report. The invoker tests use a loader
 * that notes frame numbers, so delays can be compared frame by frame. The loader tests use a
 * temporary build list and a listener on the scene-loaded event, because a load happens in the
 * frame after the call. The report counters are shared state and are reset before each check.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/AssetReport.h"
#include "engine/core/Log.h"
#include "engine/scene/Objects.h"
#include "game/kit/loaders/KelNonObservedAsyncSceneLoaderByIndex.h"
#include "game/kit/loaders/KelNonObservedAsyncSceneLoaderByName.h"
#include "game/kit/loaders/KelSceneInvokerAfterSeconds.h"
#include "game/kit/loaders/KelSceneLoaderByIndex.h"
#include "game/kit/loaders/KelSceneLoaderByName.h"
#include "game/kit/loaders/KelSceneLoaderChecks.h"
#include "tests/kit/KitTestSupport.h"
#include "tests/support/SceneContext.h"

using engine::LoadSceneMode;

/// A loader that only counts its loads and remembers the frame of each.
class CountingSceneLoader final : public KelSceneLoaderBase {
    ENGINE_TYPE(CountingSceneLoader, KelSceneLoaderBase)
public:
    // No scene is loaded, so the invoker and the frame list survive the call and a second load
    // would show.
    void Load() override { frames.push_back(engine::Time::FrameCount()); }
    std::vector<int> frames;
};

ENGINE_REGISTER(CountingSceneLoader, "tests.kit") {}

namespace {

/// Records every scene load: the scene's name and the mode.
struct LoadLog {
    // The handler captures this, so its id is kept and the destructor removes it; otherwise a
    // later load would write into a dead object.
    LoadLog() {
        id = engine::SceneManager::SceneLoaded().Add([this](engine::Scene scene, LoadSceneMode mode) {
            loads.push_back(scene.Name() + (mode == LoadSceneMode::Single ? " single" : " additive"));
        });
    }
    ~LoadLog() { engine::SceneManager::SceneLoaded().Remove(id); }
    std::vector<std::string> loads;
    std::uint64_t id = 0;
};

// Puts the scale back to 1, not to its former value, so these do not nest. As a destructor it also
// runs when a failed ASSERT leaves the test early, and a pause cannot leak into later tests.
struct ScopedTimeScale {
    explicit ScopedTimeScale(float scale) { engine::Time::SetTimeScale(scale); }
    ~ScopedTimeScale() { engine::Time::SetTimeScale(1.0f); }
};

}  // namespace

TEST(SceneInvoker, LoadsOnceAfterItsDelayFromCreationOrStartAndNeverOnceGoneOrPaused) {
    enum class Then { Nothing, Destroy, Deactivate };
    struct Case {
        const char* what;
        bool onCreation, onStart;
        float seconds, timeScale;
        Then then;
        // Frames of the loads, counted from the frame in whose wake the invoker came to life (its creation runs
        // then, its start in the next frame).
        std::vector<int> loadFrames;
    };
    // At 1/60 s a frame, 0.5 s is 30 frames. Timed from creation the load falls on frame 30; start
    // comes one frame later, hence 31. With both flags the creation timer wins and start adds no
    // second load. Zero and negative delays load in the frame where timing begins: 0 for creation,
    // 1 for start. A time scale of 0 stops the delay from running down.
    const Case cases[] = {
        {"on start, after 0.5 s", false, true, 0.5f, 1, Then::Nothing, {31}},
        {"both flags: one load, timed from creation", true, true, 0.5f, 1, Then::Nothing, {30}},
        {"on creation only", true, false, 0.5f, 1, Then::Nothing, {30}},
        {"neither flag: nothing", false, false, 0.5f, 1, Then::Nothing, {}},
        {"0 s: in the start frame", false, true, 0, 1, Then::Nothing, {1}},
        {"negative: in the start frame", false, true, -3, 1, Then::Nothing, {1}},
        {"both flags at 0 s: once, at creation", true, true, 0, 1, Then::Nothing, {0}},
        {"a paused game holds the delay", false, true, 0.5f, 0, Then::Nothing, {}},
        {"destroyed before the delay", false, true, 0.5f, 1, Then::Destroy, {}},
        {"deactivated before the delay", false, true, 0.5f, 1, Then::Deactivate, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::SceneContext ctx;
        ctx.Step(1);
        ScopedTimeScale scale(c.timeScale);
        // The loader has an object of its own, so its frame list can still be read after the
        // invoker is destroyed.
        engine::GameObject* target = ctx.Make("Loader");
        auto* loader = target->AddComponent<CountingSceneLoader>();
        engine::GameObject* go = ctx.Make("Invoker");
        // Creation code runs on activation, so the object stays inactive until flags, delay and
        // loader are set; adding the component to an active object would run it with the defaults.
        go->SetActive(false);
        auto* invoker = go->AddComponent<KelSceneInvokerAfterSeconds>();
        ASSERT_TRUE(kit_test::SetField(*invoker, "initializeOnCreation", c.onCreation));
        ASSERT_TRUE(kit_test::SetField(*invoker, "initializeOnStart", c.onStart));
        invoker->SetSeconds(c.seconds);
        invoker->SetSceneLoader(loader);
        // Taken before activation, so a load made during SetActive counts as frame 0.
        const int made = engine::Time::FrameCount();
        go->SetActive(true);
        ctx.Step(10);
        // Ten frames in, the 30 or 31 frame delay is still running, so this tests that a pending
        // load is dropped.
        if (c.then == Then::Destroy)
            engine::Destroy(go);
        if (c.then == Then::Deactivate)
            go->SetActive(false);
        // Together with the first ten this makes 70 frames, well past the longest delay, so a late
        // or repeated load would be seen.
        ctx.Step(60);
        std::vector<int> seen;
        for (int frame : loader->frames)
            seen.push_back(frame - made);
        EXPECT_EQ(seen, c.loadFrames);
    }
}

TEST(SceneInvoker, WithoutALoaderOrWithALoaderDestroyedMeanwhileItWarnsAndLoadsNothing) {
    test::SceneContext ctx;
    engine::LogCapture log;
    ctx.Make("Lonely")->AddComponent<KelSceneInvokerAfterSeconds>();
    // No delay is set, so the invoker's default applies; 200 frames give it about 3.3 s to run
    // out.
    ctx.Step(200);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "'Lonely' has no scene loader"));

    auto* loader = ctx.Make("Loader")->AddComponent<CountingSceneLoader>();
    engine::GameObject* go = ctx.Make("Invoker");
    go->SetActive(false);
    auto* invoker = go->AddComponent<KelSceneInvokerAfterSeconds>();
    invoker->SetSceneLoader(loader);
    go->SetActive(true);
    ctx.Step(10);
    // The invoker has had its loader for ten frames and is still waiting, so the loss has to be
    // noticed later. The message differs from the one for a loader that was never set.
    engine::Destroy(loader->GetGameObject());
    ctx.Step(200);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "'Invoker' lost its scene loader"));
}

TEST(SceneLoaders, LoadTheirSceneInTheirModeOrTheGivenOneInSingleModeTheNextFrame) {
    enum class Call { Stored, IndexOrNameOnly, WithMode };
    struct Case {
        const char* what;
        bool byName, async;
        Call call;
        std::vector<std::string> loads;
    };
    // Indices count from 0 in the list A, B, C, D: the stored 2 is C and the given 3 is D. The
    // stored mode is additive, so a "D single" result proves that a call without a mode does not
    // fall back on the stored one.
    const Case cases[] = {
        {"index, stored, additive", false, false, Call::Stored, {"C additive"}},
        {"index 3 only: single, whatever the mode", false, false, Call::IndexOrNameOnly, {"D single"}},
        {"index 3 additive", false, false, Call::WithMode, {"D additive"}},
        {"name, stored", true, false, Call::Stored, {"C additive"}},
        {"name only: single", true, false, Call::IndexOrNameOnly, {"D single"}},
        {"async index, stored", false, true, Call::Stored, {"C additive"}},
        {"async index 3 only", false, true, Call::IndexOrNameOnly, {"D single"}},
        {"async name with mode", true, true, Call::WithMode, {"D additive"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::SceneContext ctx;
        kit_test::ScopedBuildList build({"A", "B", "C", "D"});
        ctx.Step(1);
        LoadLog log;
        engine::GameObject* go = ctx.Make("Loader");
        if (c.byName) {
            // Both kinds are held by the plain loader's type, so the asynchronous one must answer
            // the same three Load calls.
            KelSceneLoaderByName* loader = c.async ? go->AddComponent<KelNonObservedAsyncSceneLoaderByName>()
                                                   : go->AddComponent<KelSceneLoaderByName>();
            loader->SetSceneName("C");
            loader->SetMode(LoadSceneMode::Additive);
            if (c.call == Call::Stored)
                loader->Load();
            else if (c.call == Call::IndexOrNameOnly)
                loader->Load(std::string("D"));
            else
                loader->Load(std::string("D"), LoadSceneMode::Additive);
            // Loading D by argument must leave the stored target alone, or a later plain Load
            // would go to the wrong scene.
            EXPECT_EQ(loader->SceneName(), "C");
        } else {
            KelSceneLoaderByIndex* loader = c.async ? go->AddComponent<KelNonObservedAsyncSceneLoaderByIndex>()
                                                    : go->AddComponent<KelSceneLoaderByIndex>();
            loader->SetSceneBuildIndex(2);
            loader->SetMode(LoadSceneMode::Additive);
            if (c.call == Call::Stored)
                loader->Load();
            else if (c.call == Call::IndexOrNameOnly)
                loader->Load(3);
            else
                loader->Load(3, LoadSceneMode::Additive);
            EXPECT_EQ(loader->SceneBuildIndex(), 2);
            EXPECT_EQ(loader->Mode(), LoadSceneMode::Additive);
        }
        // Loads are deferred even for the loaders that are not asynchronous, so code after Load
        // still runs in the old scene.
        EXPECT_TRUE(log.loads.empty()) << "nothing loads inside the call";
        ctx.Step(1);
        // Comparing the whole list also rules out a second load of the same scene.
        EXPECT_EQ(log.loads, c.loads);
    }
}

TEST(SceneLoaderChecks, ReportLoadersOfUnknownLevelOrFirstScenesAndInvokersWithoutALoader) {
    struct Case {
        const char* what;
        bool byName;
        int index;
        const char* name;
        const char* problem;  // null: no error
    };
    // A case uses either the index or the name, and the other is filler. In the build list below
    // Boot is 0, Level1 is 1 and Credits is 2, so the first-scene and level-scene rules are each
    // met once by index and once by name.
    const Case cases[] = {
        {"a plain scene by index", false, 2, "", nullptr},
        {"a plain scene by name", true, 0, "Credits", nullptr},
        {"an index past the list", false, 9, "", "loads build index 9, which is not in the build list (4 scenes)"},
        {"a negative index", false, -1, "", "loads build index -1, which is not in the build list"},
        {"an unknown name", true, 0, "Nowhere", "loads the scene \"Nowhere\", which is not in the build list"},
        {"an empty name", true, 0, "", "loads the scene \"\", which is not in the build list"},
        {"the first scene", false, 0, "", "the first scene"},
        {"the first scene by name", true, 0, "Boot", "the first scene"},
        {"a level scene", true, 0, "Level1", "a level scene"},
        {"a level scene by index", false, 1, "", "a level scene"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::SceneContext ctx;
        kit_test::ScopedBuildList build({"Boot", "Level1", "Credits", "Level0Extra"});
        // The counts are static and would otherwise carry over from the case before.
        engine::AssetReport::Reset();
        engine::LogCapture log;
        engine::GameObject* canvas = ctx.Make("Canvas");
        engine::GameObject* button = ctx.Make("Button", canvas);
        // The button is inactive, so the check must also look at objects that are switched off.
        button->SetActive(false);
        if (c.byName)
            button->AddComponent<KelSceneLoaderByName>()->SetSceneName(c.name);
        else
            button->AddComponent<KelSceneLoaderByIndex>()->SetSceneBuildIndex(c.index);
        KelSceneLoaderChecks::CheckScene(ctx.scene, "scenes/Test.json");
        if (c.problem == nullptr) {
            EXPECT_EQ(engine::AssetReport::ErrorCount(), 0);
        } else {
            // Exactly one error: a target that breaks one rule must not be reported under another
            // as well. The message has to name the problem, the scene file and the object's path.
            EXPECT_EQ(engine::AssetReport::ErrorCount(), 1);
            EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.problem));
            EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "scenes/Test.json"));
            EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Canvas/Button"));
        }
    }
    // A fresh context, so no loader from the table is in the scene. An invoker without a loader is
    // a warning and leaves the error count at 0.
    test::SceneContext ctx;
    engine::AssetReport::Reset();
    ctx.Make("Invoker")->AddComponent<KelSceneInvokerAfterSeconds>();
    KelSceneLoaderChecks::CheckScene(ctx.scene, "scenes/Test.json");
    EXPECT_EQ(engine::AssetReport::ErrorCount(), 0);
    EXPECT_EQ(engine::AssetReport::WarningCount(), 1);
}

TEST(SceneLoaderChecks, ALevelSceneIsLevelAndDigitsAtTheEndOfTheName) {
    struct Case {
        const char* name;
        bool level;
    };
    // The name must end in "Level", with a capital L, plus at least one digit. Text before it is
    // allowed, as in BonusLevel3; text after the digits is not, as in Level3b.
    const Case cases[] = {{"Level0", true},  {"Level12", true},     {"BonusLevel3", true}, {"Level", false},
                          {"level3", false}, {"Level3b", false},    {"Credits", false},    {"3", false},
                          {"", false},       {"Level0Extra", false}};
    for (const Case& c : cases)
        EXPECT_EQ(KelSceneLoaderChecks::IsLevelSceneName(c.name), c.level) << c.name;
}
