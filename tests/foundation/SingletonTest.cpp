/*
 * Checks the life of the global and the scene singletons and of the lazy value. The singleton
 * tests load small scenes through ScopedScenes, step the frames, and see whether Instance() finds,
 * makes or refuses an object. Global services survive a scene load, while scene managers go with
 * their level. The instance and the shutdown mark belong to the class and not to an object, so
 * each singleton test opens a SceneContext first. The lazy tests need no scene.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/SceneRuntime.h"
#include "game/foundation/KelGlobalSingletonBase.h"
#include "game/foundation/KelLazy.h"
#include "game/foundation/KelSceneSingletonBase.h"
#include "tests/foundation/FoundationTestSupport.h"
#include "tests/support/SceneContext.h"

using foundation_test::ScopedScenes;

/// What a level service hands out: its own interface, which repeats the singleton interfaces.
class ITestLevelService : public virtual IKelInitializable, public virtual IKelNamable {
public:
    virtual int Level() const = 0;
};

// Declared ahead because the alias below names the class as a template argument before it is
// defined.
class TestLevelService;
// A base with two arguments goes through an alias: ENGINE_TYPE cannot take the comma.
using TestLevelServiceBase = KelGlobalSingletonBase<ITestLevelService, TestLevelService>;

/// A global service with a display name, handed out through its interface.
class TestLevelService : public TestLevelServiceBase, public ITestLevelService {
    ENGINE_TYPE(TestLevelService, TestLevelServiceBase)
public:
    // The name has to be set in the constructor, so that it is there when the singleton names the
    // game object it makes.
    TestLevelService() { SetName("Level Service"); }
    int Level() const override { return 3; }
    int initializeCalls = 0;
    // Counts the calls and then hands on to the base, so that the normal initialisation still
    // takes place.
    void Initialize() override {
        ++initializeCalls;
        KelGlobalSingletonBase::Initialize();
    }
};
ENGINE_REGISTER(TestLevelService, "tests.foundation") {}

/// A global service without a display name.
class TestAutoSaveService : public KelGlobalSingletonBase<TestAutoSaveService> {
    ENGINE_TYPE(TestAutoSaveService, KelGlobalSingletonBase<TestAutoSaveService>)
public:
    static bool ShuttingDown() { return IsShuttingDown(); }
};
ENGINE_REGISTER(TestAutoSaveService, "tests.foundation") {}

/// A per-level manager.
class TestManager : public KelSceneSingletonBase<TestManager> {
    ENGINE_TYPE(TestManager, KelSceneSingletonBase<TestManager>)
};
ENGINE_REGISTER(TestManager, "tests.foundation") {}

namespace {

TEST(KelGlobalSingletonTest, TheFirstAccessWithNoInstanceMakesANamedInitialisedObjectThatSurvivesLoads) {
    test::SceneContext ctx;
    ScopedScenes scenes({{"Level0", nullptr}});

    ITestLevelService* level = TestLevelService::Instance();
    ASSERT_NE(level, nullptr);
    // Instance() gives only the interface, which has neither the game object nor the counter, so
    // the test casts across to the concrete class.
    auto* service = dynamic_cast<TestLevelService*>(level);
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(service->GetGameObject()->Name(), "Level Service");
    EXPECT_EQ(service->initializeCalls, 1);
    EXPECT_TRUE(level->IsInitialized());

    TestAutoSaveService* unnamed = TestAutoSaveService::Instance();
    ASSERT_NE(unnamed, nullptr);
    // Without a display name the object is called after its class.
    EXPECT_EQ(unnamed->GetGameObject()->Name(), "TestAutoSaveService");
    EXPECT_TRUE(unnamed->IsInitialized());

    // Taken before the load, the reference can tell afterwards whether the object was destroyed,
    // which a raw pointer cannot.
    engine::Ref<TestLevelService> kept(service);
    engine::SceneManager::LoadScene("Level0");
    ctx.Step(1);
    ASSERT_TRUE(kept);
    EXPECT_TRUE(kept->GetGameObject()->GetScene().IsPersistent());
    EXPECT_EQ(TestLevelService::Instance(), level);
    EXPECT_EQ(service->initializeCalls, 1);
}

TEST(KelGlobalSingletonTest, AServiceAlreadyInTheSceneIsReturnedUninitialisedAndSurvivesLoads) {
    test::SceneContext ctx;
    ScopedScenes scenes({{"Level0", nullptr}});
    auto* placed = ctx.Make("Services")->AddComponent<TestLevelService>();

    EXPECT_EQ(TestLevelService::Instance(), static_cast<ITestLevelService*>(placed));
    // Only an instance the singleton makes itself is initialised by it. One found in the scene is
    // returned as it is and also keeps its object's name.
    EXPECT_EQ(placed->initializeCalls, 0);
    EXPECT_FALSE(placed->IsInitialized());
    EXPECT_EQ(placed->GetGameObject()->Name(), "Services");

    engine::SceneManager::LoadScene("Level0");
    ctx.Step(1);
    EXPECT_TRUE(engine::Ref<TestLevelService>(placed));
}

TEST(KelGlobalSingletonTest, ALaterCopyRemovesItsWholeObjectAndTheFirstStaysTheInstance) {
    test::SceneContext ctx;
    // Made before the level is loaded, so that the level's own component is the later copy.
    TestAutoSaveService* first = TestAutoSaveService::Instance();
    ScopedScenes scenes({{"Level1", [](engine::Scene level) {
                              engine::GameObject* copy = engine::GameObject::CreateIn(level, "Copy");
                              // Stands next to the copy to show that only the copy's own object is
                              // removed and not the rest of the level.
                              engine::GameObject::CreateIn(level, "Beside");
                              copy->AddComponent<TestAutoSaveService>();
                          }}});
    engine::SceneManager::LoadScene("Level1");
    ctx.Step(2);
    EXPECT_EQ(engine::GameObject::Find("Copy"), nullptr);
    EXPECT_NE(engine::GameObject::Find("Beside"), nullptr);
    EXPECT_EQ(TestAutoSaveService::Instance(), first);
    EXPECT_TRUE(engine::Ref<TestAutoSaveService>(first));
}

TEST(KelGlobalSingletonTest, AfterQuitBeganTheFirstAccessWarnsOnceAndNullStaysTheInstance) {
    test::SceneContext ctx;
    // Instance() is not asked for before the quit, so the access below is the first one and finds
    // the shutdown already begun.
    ctx.Make("Unused")->AddComponent<TestAutoSaveService>();
    engine::SceneRuntime::Get().Quit();
    EXPECT_TRUE(TestAutoSaveService::ShuttingDown());

    engine::LogCapture log;
    EXPECT_EQ(TestAutoSaveService::Instance(), nullptr);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].level, engine::LogLevel::Warning);
    EXPECT_EQ(log.Entries()[0].message, "[TestAutoSaveService] Instance is already destroyed. Returning null.");

    // A copy made now is not the (null) instance either, so it removes itself.
    engine::Scene late = engine::SceneManager::CreateScene("Late");
    engine::GameObject* copy = engine::GameObject::CreateIn(late, "Late copy");
    copy->AddComponent<TestAutoSaveService>();
    ctx.Step(1);
    EXPECT_EQ(TestAutoSaveService::Instance(), nullptr);
    EXPECT_EQ(engine::GameObject::Find("Late copy"), nullptr);
    // Still one entry although Instance() was asked again: the null is kept as the answer and does
    // not warn a second time.
    EXPECT_EQ(log.Entries().size(), 1u);
}

TEST(KelSceneSingletonTest, EachLevelFindsItsOwnManagerAndOnceOneWasTornDownNoneIsMade) {
    test::SceneContext ctx;
    // Gives a scene builder that places one manager in the level being loaded. The differing names
    // show which level's manager was found.
    auto withManager = [](const char* name) {
        return [name](engine::Scene level) { engine::GameObject::CreateIn(level, name)->AddComponent<TestManager>(); };
    };
    ScopedScenes scenes(
        {{"Level1", withManager("Manager 1")}, {"Level2", withManager("Manager 2")}, {"Empty", nullptr}});

    engine::SceneManager::LoadScene("Level1");
    ctx.Step(1);
    ASSERT_NE(TestManager::Instance(), nullptr);
    EXPECT_EQ(TestManager::Instance()->GetGameObject()->Name(), "Manager 1");

    engine::SceneManager::LoadScene("Level2");
    ctx.Step(1);
    ASSERT_NE(TestManager::Instance(), nullptr);
    // Manager 1 went with its level, so the singleton must notice that its kept instance is gone
    // and search again.
    EXPECT_EQ(TestManager::Instance()->GetGameObject()->Name(), "Manager 2");

    // Level 1's manager was torn down, which marks the pair as shutting down: managers are found, never made.
    engine::SceneManager::LoadScene("Empty");
    ctx.Step(1);
    engine::LogCapture log;
    EXPECT_EQ(TestManager::Instance(), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "[TestManager] Instance is already destroyed."));
}

TEST(KelSceneSingletonTest, WithoutAManagerInTheSceneOneIsMadeAndKeptWhileItLives) {
    test::SceneContext ctx;
    // No manager has been torn down in this context, so here one is made, unlike in the emptied
    // level of the test above.
    TestManager* made = TestManager::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetGameObject()->Name(), "TestManager");
    EXPECT_TRUE(made->IsInitialized());
    EXPECT_EQ(TestManager::Instance(), made);
}

TEST(KelLazyTest, TheFactoryRunsOnceForConcurrentCallersWhoAllReceiveItsResult) {
    std::atomic<int> runs = 0;
    // The first run gives 40 + 1 = 41. A second run would give 42, so the results would show it as
    // well as the counter.
    KelLazy<int> lazy([&] { return 40 + ++runs; });
    std::vector<std::thread> threads;
    std::vector<int> results(8);
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&, i] { results[i] = lazy.Value(); });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(results, std::vector<int>(8, 41));
}

TEST(KelLazyTest, AFailedFactoryIsNotRunAgainAndAskingFromInsideItIsAnError) {
    int runs = 0;
    KelLazy<int> failing([&]() -> int {
        ++runs;
        throw std::runtime_error("no service");
    });
    EXPECT_THROW(failing.Value(), std::runtime_error);
    // The second call throws the same type of error without running the factory again: the failure
    // is kept, and the counter stays at 1.
    EXPECT_THROW(failing.Value(), std::runtime_error);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(failing.IsValueCreated());

    // The lambda captures this pointer by reference, so it sees the address assigned after the
    // lazy value was built.
    KelLazy<int>* self = nullptr;
    KelLazy<int> reentrant([&] { return self->Value() + 1; });
    self = &reentrant;
    // Asking from inside the factory could never be answered, as the value would wait for itself.
    // It must end in an error and not in a hang or endless recursion.
    EXPECT_THROW(reentrant.Value(), std::logic_error);
}

}  // namespace
