/*
 * Runs small scenes through the engine and checks when objects and components are created,
 * enabled, stepped, destroyed and kept across scene loads. The tests open with a context that
 * supplies a scene, makes objects in it and advances frames; a counting component on those objects
 * records which hooks ran. Destroy requests and scene loads take effect later than the call, so
 * tests check state right after the call and again after a flush or a frame. Flags that alter
 * creation have to be set while the object is inactive, because creation on an active object runs
 * inside AddComponent.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/SceneRuntimeImpl.h"
#include "tests/support/SceneContext.h"

namespace {

/// Counts its hooks; optionally destroys itself during creation like a second copy of a global service.
class HookCounter : public engine::Component {
    ENGINE_TYPE(HookCounter, engine::Component)
public:
    int created = 0, enabled = 0, disabled = 0, started = 0, updates = 0, steps = 0, teardowns = 0;
    bool destroySelfOnCreate = false;
    bool throwOnCreate = false;

protected:
    void OnCreate() override {
        ++created;
        if (throwOnCreate)
            throw std::runtime_error("broken on purpose");
        // The request is made from inside the creation hook, so the component is already marked
        // for destruction when the engine would go on to enable it.
        if (destroySelfOnCreate)
            engine::Destroy(this);
    }
    void OnEnable() override { ++enabled; }
    void OnDisable() override { ++disabled; }
    void Start() override { ++started; }
    void Update() override { ++updates; }
    void PhysicsStep() override { ++steps; }
    void OnTeardown() override {
        ++teardowns;
        // The per-instance count disappears with the component, so a total that outlives it is
        // kept as well.
        ++teardownsSeen;
    }

public:
    // Shared by all instances and carried from test to test, so a test that reads it sets it to
    // zero first.
    static inline int teardownsSeen = 0;
};

}  // namespace

ENGINE_REGISTER(HookCounter, "tests.scene") {}

TEST(Runtime, ADestroyedObjectStaysNonNullUntilTheFlushAndThenReadsAsMissing) {
    test::SceneContext ctx;
    engine::GameObject* go = ctx.Make("Target");
    auto* counter = go->AddComponent<HookCounter>();
    engine::Ref<HookCounter> ref(counter);
    ctx.Step();
    engine::Ref<engine::GameObject> goRef(go);
    engine::Destroy(go);
    engine::Destroy(go);  // a second request before the flush changes nothing
    // The request has already run OnDisable, yet the component stays in memory until the flush, so
    // both the reference and the raw pointer can still be read here.
    EXPECT_TRUE(ref);
    EXPECT_EQ(counter->disabled, 1);
    engine::SceneRuntime::Get().FlushDestroyed();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(goRef);
    engine::Destroy(goRef.Get());  // destroying what is gone is a no-op
}

TEST(Runtime, AComponentThatDestroysItselfDuringCreationGetsNoEnableNorStartButATeardown) {
    test::SceneContext ctx;
    HookCounter::teardownsSeen = 0;
    engine::GameObject* go = ctx.Make("Second copy");
    // Deactivating first holds OnCreate back until SetActive(true), which leaves time to set the
    // flag. On an active object creation would be over before AddComponent returned.
    go->SetActive(false);
    auto* counter = go->AddComponent<HookCounter>();
    counter->destroySelfOnCreate = true;
    go->SetActive(true);
    EXPECT_EQ(counter->created, 1);
    EXPECT_EQ(counter->enabled, 0);
    // Teardown belongs to the flush, not to the destroy request, so nothing has been torn down
    // yet.
    EXPECT_EQ(HookCounter::teardownsSeen, 0);
    engine::Ref<HookCounter> ref(counter);
    ctx.Step();
    EXPECT_FALSE(ref);
    // The component is gone after the step and counter must not be read any more, hence the static
    // total.
    EXPECT_EQ(HookCounter::teardownsSeen, 1);
}

TEST(Runtime, ACreationHookThatThrowsDisablesTheComponentAndIsLogged) {
    test::SceneContext ctx;
    engine::LogCapture log;
    engine::GameObject* go = ctx.Make("Broken");
    go->SetActive(false);
    auto* counter = go->AddComponent<HookCounter>();
    counter->throwOnCreate = true;
    go->SetActive(true);
    ctx.Step(3);
    EXPECT_FALSE(counter->Enabled());
    // The counts only ever grow from zero, so a zero sum proves that each of the three is zero.
    EXPECT_EQ(counter->enabled + counter->started + counter->updates, 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "broken on purpose"));
}

TEST(Runtime, DisablingAComponentStopsItsFrameHooksAndReenablingStartsNothingTwice) {
    test::SceneContext ctx;
    auto* counter = ctx.Make("A")->AddComponent<HookCounter>();
    ctx.Step(2);
    counter->SetEnabled(false);
    counter->SetEnabled(false);  // no change, no hook
    ctx.Step(2);
    // The two frames before disabling gave two updates; the two frames while disabled added none.
    EXPECT_EQ(counter->updates, 2);
    counter->SetEnabled(true);
    ctx.Step();
    EXPECT_EQ(counter->updates, 3);
    EXPECT_EQ(counter->started, 1);
    // One enable came with AddComponent and one with the re-enabling, while Start stays at one for
    // the component's whole life.
    EXPECT_EQ(counter->enabled, 2);
    EXPECT_EQ(counter->disabled, 1);
}

TEST(Runtime, TimeScaleZeroRunsNoFixedStepsWhileFramesGoOn) {
    test::SceneContext ctx;
    auto* counter = ctx.Make("A")->AddComponent<HookCounter>();
    // The first frame lasts one fixed step, so 60 frames cover 0.02 + 59/60, about 1.003 s. That
    // is enough for 50 steps of 0.02 s but short of the 1.02 s a 51st would need.
    ctx.Step(60);
    const int stepsAtFullSpeed = counter->steps;
    EXPECT_EQ(stepsAtFullSpeed, 50);  // one second of 1/60 s frames holds 50 steps of 0.02 s
    engine::Time::SetTimeScale(0);
    const float scaled = engine::Time::ScaledTime();
    ctx.Step(30);
    EXPECT_EQ(counter->steps, stepsAtFullSpeed);
    EXPECT_EQ(engine::Time::ScaledTime(), scaled);
    EXPECT_EQ(counter->updates, 90);
    // The unscaled clock keeps running at time scale zero: 0.02 s for the first frame plus 89
    // frames of 1/60 s, about 1.503 s.
    EXPECT_NEAR(engine::Time::UnscaledTime(), 0.02 + 89.0 / 60.0, 1e-4);
}

TEST(Runtime, DeactivatingAParentDisablesChildrenAndReactivatingCreatesNothingAgain) {
    test::SceneContext ctx;
    engine::GameObject* parent = ctx.Make("Parent");
    engine::GameObject* child = ctx.Make("Child", parent);
    auto* counter = child->AddComponent<HookCounter>();
    // Only the difference is checked, so the test does not depend on the count the child starts
    // with.
    const auto epoch = child->DeactivationCount();
    parent->SetActive(false);
    EXPECT_FALSE(child->ActiveInHierarchy());
    // The child keeps its own active flag when a parent goes inactive, which is why reactivating
    // the parent alone brings it back.
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_EQ(counter->disabled, 1);
    EXPECT_EQ(child->DeactivationCount(), epoch + 1);
    parent->SetActive(true);
    EXPECT_EQ(counter->created, 1);
    EXPECT_EQ(counter->enabled, 2);
}

TEST(Runtime, InstantiateCopiesReflectedFieldsAndPointsInnerReferencesAtTheCopy) {
    test::SceneContext ctx;
    engine::GameObject* templ = engine::GameObject::CreateTemplate("Template");
    engine::GameObject* hand = engine::GameObject::CreateTemplate("Hand");
    hand->GetTransform()->SetParent(templ->GetTransform(), false);
    hand->GetTransform()->SetLocalPosition(engine::Vector3(1, 2, 3));
    templ->GetTransform()->SetLocalPosition(engine::Vector3(5, 0, 0));
    engine::GameObject* copy = engine::Instantiate(templ, engine::Vector3(0, 0, 10), engine::Quaternion::Identity());
    EXPECT_EQ(copy->Name(), "Template(Clone)");
    EXPECT_TRUE(copy->ActiveInHierarchy());
    engine::Transform* copiedHand = copy->GetTransform()->Find("Hand");
    ASSERT_NE(copiedHand, nullptr);
    // The given position replaces the template root's own (5, 0, 0), and the hand keeps its local
    // offset: (0, 0, 10) + (1, 2, 3) = (1, 2, 13). Had the root's position been added, x would be
    // 6.
    EXPECT_TRUE(copiedHand->Position() == engine::Vector3(1, 2, 13));
    EXPECT_FALSE(templ->ActiveInHierarchy());
    engine::DestroyImmediate(templ);
}

TEST(Runtime, UnknownScenesAreReportedAndChangeNothing) {
    test::SceneContext ctx;
    engine::LogCapture log;
    engine::SceneManager::SetBuildList({{"Boot", "Boot"}});
    engine::SceneManager::LoadScene("Nowhere");
    // The build list has one entry, so 0 is the only valid index; 7 lies past the end and -1
    // below, before it.
    engine::SceneManager::LoadScene(7);
    EXPECT_EQ(engine::SceneManager::LoadSceneAsync(-1), nullptr);
    // Loads wait for the next frame, so a frame has to run before an unchanged active scene proves
    // anything.
    ctx.Step();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "\"Nowhere\""));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "build index 7"));
    EXPECT_EQ(engine::SceneManager::GetActiveScene(), ctx.scene);
}

TEST(Runtime, AnAsynchronousLoadWaitsAtNinetyPercentUntilActivationIsAllowed) {
    test::SceneContext ctx;
    engine::SceneManager::SetBuildList({{"Next", "Next"}});
    engine::SceneManager::SetContentLoader([](engine::Scene, const engine::BuildScene&) { return true; });
    auto op = engine::SceneManager::LoadSceneAsync("Next");
    ASSERT_NE(op, nullptr);
    // Withheld before any frame runs, so that no frame can switch the scene first.
    op->SetAllowSceneActivation(false);
    ctx.Step(3);
    EXPECT_FALSE(op->IsDone());
    EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
    op->SetAllowSceneActivation(true);
    ctx.Step();
    EXPECT_TRUE(op->IsDone());
    EXPECT_EQ(engine::SceneManager::GetActiveScene().Name(), "Next");
    EXPECT_FLOAT_EQ(engine::Time::TimeSinceLevelLoad(), 0.0f);
    engine::SceneManager::SetContentLoader({});
}

TEST(Runtime, OnlyRootObjectsCanBeKeptAcrossLoads) {
    test::SceneContext ctx;
    engine::LogCapture log;
    engine::GameObject* root = ctx.Make("Root");
    engine::GameObject* child = ctx.Make("Child", root);
    engine::SceneManager::DontDestroyOnLoad(child);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "only root objects"));
    engine::SceneManager::DontDestroyOnLoad(root);
    EXPECT_TRUE(root->GetScene().IsPersistent());
    // The child was refused on its own but moves along with its root.
    EXPECT_TRUE(child->GetScene().IsPersistent());
}

// A game left running loads level after level for days. The record of an unloaded scene serves the notifications
// of its unload and goes once the load is over: its old handle then reads as no scene's and is never reused.
TEST(Runtime, AnUnloadedScenesRecordServesItsUnloadAndGoesOnceTheLoadIsOverSoLoadsLeaveNoTrail) {
    test::SceneContext ctx;
    engine::SceneManager::SetBuildList({{"A", "A"}, {"B", "B"}});
    engine::SceneManager::SetContentLoader([](engine::Scene scene, const engine::BuildScene&) {
        engine::GameObject::CreateIn(scene, "Thing");
        return true;
    });
    std::vector<std::string> unloaded;
    const auto onUnload = engine::SceneManager::SceneUnloaded().Add(
        [&](engine::Scene s) { unloaded.push_back(s.Name() + " " + std::to_string(s.BuildIndex())); });
    // A reference, not a copy, so the sizes read later are those of the live container.
    auto& records = engine::SceneRuntime::Get().Internals().scenes;

    std::size_t recordsAfterTwo = 0;
    engine::Scene previous = engine::SceneManager::GetActiveScene();
    for (int load = 1; load <= 200; ++load) {
        SCOPED_TRACE("load " + std::to_string(load));
        const std::string name = load % 2 == 1 ? "A" : "B";
        engine::SceneManager::LoadScene(name);
        ctx.Step();
        const engine::Scene now = engine::SceneManager::GetActiveScene();
        ASSERT_EQ(now.Name(), name);
        ASSERT_GT(now.Handle(), previous.Handle()) << "a new handle for every load";
        EXPECT_EQ(now.RootCount(), 1);
        EXPECT_FALSE(previous.IsValid());
        EXPECT_EQ(previous.Name(), "");
        EXPECT_EQ(previous.BuildIndex(), -1);
        // The first load unloads the context's own scene, which is not in the build list, so the
        // expected text applies from the second load on.
        if (load > 1) {
            const std::string before = load % 2 == 1 ? "B" : "A";
            // Load 2 replaces A and expects "A 0"; load 3 replaces B and expects "B 1".
            ASSERT_EQ(unloaded.back(), before + (before == "A" ? " 0" : " 1")) << "the unload still reads the record";
        }
        // By the second load the context's scene and one listed scene have both been unloaded, so
        // this size is the baseline that 198 further loads must not exceed.
        if (load == 2)
            recordsAfterTwo = records.size();
        previous = now;
    }
    EXPECT_EQ(records.size(), recordsAfterTwo);
    EXPECT_LE(records.size(), 2u);
    // The listener captures the local vector by reference, so it is removed while that vector
    // still exists.
    engine::SceneManager::SceneUnloaded().Remove(onUnload);
    engine::SceneManager::SetContentLoader({});
}
