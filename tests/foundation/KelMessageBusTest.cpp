/*
 * Checks how the message bus delivers: an event goes to the handlers of one class, at once and in
 * subscription order, and is not kept for those who subscribe later. The tests subscribe lambdas
 * that append to a local list or raise a counter, publish, and compare what was recorded. The
 * lambdas hold references to those locals, so each test disposes of its subscriptions before it
 * returns.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/reactive/CompositeDisposable.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/KelMessageBus.h"
#include "game/foundation/VexLevelEvents.h"
#include "tests/support/SceneContext.h"

namespace {

using Death = EventManager::OnCharacterDeath;

TEST(KelMessageBusTest, OnlyHandlersOfTheExactPublishedClassAreCalled) {
    test::SceneContext ctx;
    std::vector<std::string> calls;
    engine::CompositeDisposable subscriptions;
    subscriptions.Add(KelMessageBus::OnEvent<VexLevelEvents::OnFail>().Subscribe(
        [&](const VexLevelEvents::OnFail&) { calls.push_back("fail"); }));
    subscriptions.Add(KelMessageBus::OnEvent<VexLevelEventBase>().Subscribe(
        [&](const VexLevelEventBase&) { calls.push_back("base"); }));
    subscriptions.Add(KelMessageBus::OnEvent<KelBaseHostEvent>().Subscribe(
        [&](const KelBaseHostEvent&) { calls.push_back("root"); }));
    subscriptions.Add(KelMessageBus::OnEvent<VexLevelEvents::OnSuccess>().Subscribe(
        [&](const VexLevelEvents::OnSuccess&) { calls.push_back("success"); }));

    // The class is deduced from the argument as OnFail, so neither the handler of its base nor
    // that of its sibling OnSuccess adds an entry.
    KelMessageBus::Publish(VexLevelEvents::OnFail());
    EXPECT_EQ(calls, (std::vector<std::string>{"fail"}));

    // The key is the class at the call site: published as its base, the same event reaches the base's handler.
    calls.clear();
    VexLevelEvents::OnFail fail;
    // The explicit template argument replaces the deduction. Without it the class would be OnFail
    // again and the list would hold "fail".
    KelMessageBus::Publish<VexLevelEventBase>(fail);
    EXPECT_EQ(calls, (std::vector<std::string>{"base"}));
    subscriptions.Dispose();
}

TEST(KelMessageBusTest, AnEventPublishedBeforeAnyoneSubscribedIsLostForLaterSubscribers) {
    test::SceneContext ctx;
    KelMessageBus::Publish(VexLevelEvents::OnLoad());
    int seen = 0;
    engine::Disposable subscription =
        KelMessageBus::OnEvent<VexLevelEvents::OnLoad>().Subscribe([&](const VexLevelEvents::OnLoad&) { ++seen; });
    // Checked before the second publication, so a replay at subscription time would show here as
    // 1.
    EXPECT_EQ(seen, 0);
    KelMessageBus::Publish(VexLevelEvents::OnLoad());
    EXPECT_EQ(seen, 1);
    subscription.Dispose();
}

TEST(KelMessageBusTest, HandlersRunInSubscriptionOrderWithTheSameEventAndStopAfterTheirSubscriptionEnds) {
    test::SceneContext ctx;
    std::vector<std::string> calls;
    // Keeps addresses, not copies, to prove that every handler was given the publisher's own
    // object.
    std::vector<const EventManager::OnCharacterScored*> seen;
    // Two groups, so that the middle subscription can be ended while its neighbours stay.
    engine::CompositeDisposable scoreUi;
    engine::CompositeDisposable recorder;
    auto handler = [&](const char* who) {
        // The pointer who is captured by value because the outer lambda's parameter is gone by the
        // time the handler runs.
        return [&calls, &seen, who](const EventManager::OnCharacterScored& e) {
            calls.push_back(who + std::string("=") + std::to_string(e.Score));
            seen.push_back(&e);
        };
    };
    KelMessageBus::OnEvent<EventManager::OnCharacterScored>().Subscribe(handler("first")).AddTo(recorder);
    KelMessageBus::OnEvent<EventManager::OnCharacterScored>().Subscribe(handler("second")).AddTo(scoreUi);
    KelMessageBus::OnEvent<EventManager::OnCharacterScored>().Subscribe(handler("third")).AddTo(recorder);

    EventManager::OnCharacterScored scored;
    scored.Score = 4;
    KelMessageBus::Publish(scored);
    EXPECT_EQ(calls, (std::vector<std::string>{"first=4", "second=4", "third=4"}));
    EXPECT_EQ(seen, (std::vector<const EventManager::OnCharacterScored*>(3, &scored)));

    calls.clear();
    // Ends only "second". The other two must keep their order, with no gap or skipped handler
    // where it stood.
    scoreUi.Dispose();
    KelMessageBus::Publish(scored);
    EXPECT_EQ(calls, (std::vector<std::string>{"first=4", "third=4"}));
    recorder.Dispose();
}

// The last opponent's death: the match controller (subscribed first) publishes the outcome from inside its
// handler, the level end listener answers the outcome with OnEnd, and only then do the heart and score displays
// receive the same death.
TEST(KelMessageBusTest, ANestedPublicationRunsToCompletionBeforeTheOuterDeliveryGoesOn) {
    test::SceneContext ctx;
    engine::GameObject* opponent = ctx.Make("Opponent");
    std::vector<std::string> calls;
    engine::CompositeDisposable all;
    KelMessageBus::OnEvent<Death>()
        .Subscribe([&](const Death& e) {
            calls.push_back("controller sees death of " + e.Character->Name());
            // Returns only after both success handlers, and the OnEnd that the first of them
            // publishes, have run. That is why "controller done" comes after "success view".
            KelMessageBus::Publish(VexLevelEvents::OnSuccess());
            calls.push_back("controller done");
        })
        .AddTo(all);
    KelMessageBus::OnEvent<VexLevelEvents::OnSuccess>()
        .Subscribe([&](const VexLevelEvents::OnSuccess&) {
            calls.push_back("end listener sees success");
            KelMessageBus::Publish(VexLevelEvents::OnEnd());
        })
        .AddTo(all);
    KelMessageBus::OnEvent<VexLevelEvents::OnSuccess>()
        .Subscribe([&](const VexLevelEvents::OnSuccess&) { calls.push_back("success view"); })
        .AddTo(all);
    KelMessageBus::OnEvent<VexLevelEvents::OnEnd>()
        .Subscribe([&](const VexLevelEvents::OnEnd&) { calls.push_back("end delivered"); })
        .AddTo(all);
    KelMessageBus::OnEvent<Death>().Subscribe([&](const Death&) { calls.push_back("hearts"); }).AddTo(all);
    KelMessageBus::OnEvent<Death>().Subscribe([&](const Death&) { calls.push_back("scores"); }).AddTo(all);

    Death death;
    death.Character = opponent->GetTransform();
    KelMessageBus::Publish(death);
    // Three deliveries are nested here: Death, inside it OnSuccess, inside that OnEnd. "end
    // delivered" therefore precedes "success view", the second success handler, and "hearts" and
    // "scores" wait until the controller's handler has returned.
    EXPECT_EQ(calls,
              (std::vector<std::string>{"controller sees death of Opponent", "end listener sees success",
                                        "end delivered", "success view", "controller done", "hearts", "scores"}));
    all.Dispose();
}

TEST(KelMessageBusTest, AHandlerSubscribedDuringADeliveryIsFirstCalledAtTheNextPublication) {
    test::SceneContext ctx;
    int late = 0;
    engine::CompositeDisposable all;
    KelMessageBus::OnEvent<VexLevelEvents::OnStart>()
        .Subscribe([&](const VexLevelEvents::OnStart&) {
            // At the first publication the group holds only this handler, so one late handler is
            // added and the count becomes 2. The second publication then adds no more.
            if (all.Count() == 1) {
                KelMessageBus::OnEvent<VexLevelEvents::OnStart>()
                    .Subscribe([&](const VexLevelEvents::OnStart&) { ++late; })
                    .AddTo(all);
            }
        })
        .AddTo(all);
    KelMessageBus::Publish(VexLevelEvents::OnStart());
    EXPECT_EQ(late, 0);
    // The late handler was subscribed during the previous delivery and is called for the first
    // time here.
    KelMessageBus::Publish(VexLevelEvents::OnStart());
    EXPECT_EQ(late, 1);
    all.Dispose();
}

}  // namespace
