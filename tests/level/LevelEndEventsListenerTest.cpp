/*
 * Checks the step between level events on the message bus and the level loading service: an
 * outcome (OnSuccess, OnFail) must be answered with OnEnd, and a choice (OnLoadNext, OnRestart)
 * with a call of the service. The events are published by hand, a counting service takes the
 * calls, and LevelEventLog records what passes over the bus. Subscription order decides the order
 * of the records, so a test that needs a log creates it after the listener has had its first
 * frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/foundation/KelGlobalSingletonBase.h"
#include "game/foundation/KelMessageBus.h"
#include "game/level/IVexLevelLoadService.h"
#include "game/level/VexLevelEndEventsListener.h"
#include "tests/level/LevelTestSupport.h"
#include "tests/support/SceneContext.h"

using level_test::LevelEventLog;
using level_test::SeenEvent;

/// A level loading service that only counts what it is asked to do.
class CountingLevelLoadService : public engine::Component, public IVexLevelLoadService {
    ENGINE_TYPE(CountingLevelLoadService, engine::Component)
public:
    // Calls are kept as words in order of arrival, with the index added for LoadLevel:
    // LoadLevel(3) becomes "load 3". One comparison then checks number, order and argument
    // together.
    void RestartLevel() override { calls.push_back("restart"); }
    void LoadLevel(int levelIndex) override { calls.push_back("load " + std::to_string(levelIndex)); }
    void LoadNextLevel() override { calls.push_back("next"); }
    bool IsInitialized() const override { return true; }
    void Initialize() override {}
    const std::string& Name() const override { return engine::Component::Name(); }
    void SetName(std::string value) override { engine::Component::SetName(std::move(value)); }

    std::vector<std::string> calls;
};
ENGINE_REGISTER(CountingLevelLoadService, "tests.level") {}

namespace {

struct Listening {
    test::SceneContext ctx;
    CountingLevelLoadService* service = nullptr;
    VexLevelEndEventsListener* listener = nullptr;

    Listening() {
        engine::GameObject* services = ctx.Make("LevelServices");
        service = services->AddComponent<CountingLevelLoadService>();
        listener = services->AddComponent<VexLevelEndEventsListener>();
        // This frame lets the listener start up before the test publishes anything.
        ctx.Step(1);
    }
};

TEST(LevelEndEventsListenerTest, EachOutcomeLeadsToExactlyOneEndAndNoLoad) {
    Listening scene;
    LevelEventLog events;

    KelMessageBus::Publish(VexLevelEvents::OnSuccess());
    KelMessageBus::Publish(VexLevelEvents::OnFail());

    // The listener subscribed first: its OnEnd is delivered inside the outcome's delivery, before the log sees
    // the outcome itself.
    EXPECT_EQ(events.Events(),
              (std::vector<SeenEvent>{{"OnEnd", ""}, {"OnSuccess", ""}, {"OnEnd", ""}, {"OnFail", ""}}));
    // An outcome alone must not load a scene; loading waits for the choice that follows it.
    EXPECT_TRUE(scene.service->calls.empty());
}

TEST(LevelEndEventsListenerTest, EveryChoiceBecomesOneCallOfTheLevelLoadingService) {
    Listening scene;

    KelMessageBus::Publish(VexLevelEvents::OnLoadNext());
    KelMessageBus::Publish(VexLevelEvents::OnLoadNext());
    KelMessageBus::Publish(VexLevelEvents::OnRestart());

    EXPECT_EQ(scene.service->calls, (std::vector<std::string>{"next", "next", "restart"}));
}

TEST(LevelEndEventsListenerTest, AnotherServiceCanBeGivenAndTeardownEndsEverySubscription) {
    Listening scene;
    CountingLevelLoadService* other = scene.ctx.Make("Other")->AddComponent<CountingLevelLoadService>();
    // The listener has already started with the first service, so Construct must replace it: the
    // restart reaches the new service and the old one records nothing.
    scene.listener->Construct(other);
    KelMessageBus::Publish(VexLevelEvents::OnRestart());
    EXPECT_EQ(other->calls, (std::vector<std::string>{"restart"}));
    EXPECT_TRUE(scene.service->calls.empty());

    engine::DestroyImmediate(scene.listener);
    LevelEventLog events;
    KelMessageBus::Publish(VexLevelEvents::OnRestart());
    KelMessageBus::Publish(VexLevelEvents::OnFail());
    // Still the single restart from before the teardown.
    EXPECT_EQ(other->calls.size(), 1u);
    // With the listener gone, OnFail passes over the bus without the OnEnd it would otherwise
    // cause.
    EXPECT_EQ(events.Count("OnEnd"), 0);
}

TEST(LevelEndEventsListenerTest, AListenerWithoutAServiceReportsItAndDropsTheChoice) {
    test::SceneContext ctx;
    engine::LogCapture log;
    ctx.Make("Alone")->AddComponent<VexLevelEndEventsListener>();
    ctx.Step(1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no level loading service"));

    LevelEventLog events;
    KelMessageBus::Publish(VexLevelEvents::OnLoadNext());
    KelMessageBus::Publish(VexLevelEvents::OnSuccess());
    // The choice had no service to go to, yet OnSuccess is still answered: a missing service does
    // not cost the listener its subscriptions.
    EXPECT_EQ(events.Count("OnEnd"), 1);
}

}  // namespace
