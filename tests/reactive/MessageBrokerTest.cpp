/*
 * Exercises publishing by message type: who receives a message, in what order, and what happens
 * around errors, disposal and threads. Most tests use the default broker inside a SceneContext,
 * whose runtime reset keeps subscribers of one run out of the next; the disposal and thread tests
 * build brokers of their own. Delivery is synchronous, so a log or counter can be checked as soon
 * as Publish returns.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/reactive/CompositeDisposable.h"
#include "engine/reactive/MessageBroker.h"
#include "engine/reactive/ObjectDisposedError.h"
#include "tests/support/SceneContext.h"

namespace {

// The message types double as channel keys, so a type with no members is enough to announce that
// something happened.
struct BaseEvent {
    int value = 0;
};
struct DerivedEvent : BaseEvent {};
struct CharacterDeath {
    std::string who;
};
struct LevelFailed {};
struct LevelEnded {};
// Used by one test alone, which needs a type whose channel does not exist yet when it first
// publishes.
struct Unheard {};
struct Ping {
    int n = 0;
};

engine::MessageBroker& Bus() {
    return engine::MessageBroker::Default();
}

}  // namespace

TEST(MessageBroker, DeliversOnlyToSubscribersOfTheExactStaticType) {
    test::SceneContext ctx;
    std::vector<std::string> log;
    engine::CompositeDisposable subs;
    subs.Add(Bus().Receive<BaseEvent>().Subscribe([&](const BaseEvent&) { log.push_back("base"); }));
    subs.Add(Bus().Receive<DerivedEvent>().Subscribe(
        [&](const DerivedEvent& e) { log.push_back("derived " + std::to_string(e.value)); }));

    DerivedEvent derived;
    derived.value = 3;
    // The argument's type is DerivedEvent, so the BaseEvent subscriber hears nothing even though
    // the message is also a BaseEvent.
    Bus().Publish(derived);
    EXPECT_EQ(log, (std::vector<std::string>{"derived 3"}));

    log.clear();
    const BaseEvent& asBase = derived;  // the static type at the call site decides
    Bus().Publish(asBase);
    EXPECT_EQ(log, (std::vector<std::string>{"base"}));
    subs.Dispose();
}

TEST(MessageBroker, ANestedPublicationRunsToCompletionBeforeTheNextOuterSubscriber) {
    test::SceneContext ctx;
    std::vector<std::string> log;
    engine::CompositeDisposable subs;
    // The match controller subscribes first and publishes the outcome from inside its death handler.
    subs.Add(Bus().Receive<CharacterDeath>().Subscribe([&](const CharacterDeath&) {
        log.push_back("controller: death");
        // Returns only after the subscribers of LevelFailed, and of the LevelEnded published by
        // one of them, have run.
        Bus().Publish(LevelFailed{});
        log.push_back("controller: done");
    }));
    subs.Add(Bus().Receive<CharacterDeath>().Subscribe([&](const CharacterDeath&) { log.push_back("hearts: death"); }));
    subs.Add(Bus().Receive<LevelFailed>().Subscribe([&](const LevelFailed&) {
        log.push_back("end listener: failed");
        Bus().Publish(LevelEnded{});
    }));
    subs.Add(Bus().Receive<LevelFailed>().Subscribe([&](const LevelFailed&) { log.push_back("fail view: failed"); }));
    subs.Add(Bus().Receive<LevelEnded>().Subscribe([&](const LevelEnded&) { log.push_back("analytics: ended"); }));

    Bus().Publish(CharacterDeath{"Player"});
    // Read the log as a call tree. The controller opens, the end listener runs inside it, and
    // analytics runs inside the end listener before the fail view gets its turn. A broker that
    // queued messages would put "controller: done" second.
    EXPECT_EQ(log, (std::vector<std::string>{"controller: death", "end listener: failed", "analytics: ended",
                                             "fail view: failed", "controller: done", "hearts: death"}));
    subs.Dispose();
}

TEST(MessageBroker, APublicationWithoutSubscribersIsDroppedAndNotReplayedLater) {
    test::SceneContext ctx;
    Bus().Publish(Unheard{});  // no channel yet
    int calls = 0;
    engine::Disposable sub = Bus().Receive<Unheard>().Subscribe([&](const Unheard&) { ++calls; });
    EXPECT_EQ(calls, 0);
    sub.Dispose();
    Bus().Publish(Unheard{});  // the channel stays, now without subscribers
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Bus().SubscriberCount<Unheard>(), 0u);
}

TEST(MessageBroker, ASubscriptionMadeBeforeTheFirstPublicationReceivesIt) {
    test::SceneContext ctx;
    engine::Observable<Ping> stream = Bus().Receive<Ping>();
    std::vector<int> seen;
    engine::Disposable sub = stream.Subscribe([&](const Ping& p) { seen.push_back(p.n); });
    Bus().Publish(Ping{1});
    Bus().Publish(Ping{2});
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
    sub.Dispose();
}

TEST(MessageBroker, AThrowingSubscriberStopsThatDeliveryAndTheErrorReachesThePublisher) {
    test::SceneContext ctx;
    std::vector<int> later;
    bool failNext = true;
    engine::CompositeDisposable subs;
    subs.Add(Bus().Receive<Ping>().Subscribe([&](const Ping&) {
        // The exchange yields true once and clears the flag before throwing, so only the first
        // Ping fails.
        if (std::exchange(failNext, false))
            throw std::runtime_error("handler failed");
    }));
    subs.Add(Bus().Receive<Ping>().Subscribe([&](const Ping& p) { later.push_back(p.n); }));
    // The exception leaves through Publish before the second subscriber is reached, so 1 is
    // missing from its list. Its subscription survives, and 2 arrives as usual.
    EXPECT_THROW(Bus().Publish(Ping{1}), std::runtime_error);
    Bus().Publish(Ping{2});
    EXPECT_EQ(later, (std::vector<int>{2}));
    subs.Dispose();
}

TEST(MessageBroker, ADisposedBrokerIgnoresPublicationsAndRefusesNewStreamsUntilReset) {
    engine::MessageBroker broker;
    int calls = 0;
    // Dropping the returned handle does not end a subscription: the same pattern after Reset still
    // counts a call.
    broker.Receive<Ping>().Subscribe([&](const Ping&) { ++calls; });
    broker.Dispose();
    broker.Dispose();
    broker.Publish(Ping{});
    EXPECT_EQ(calls, 0);
    // Publishing to a disposed broker is ignored, but asking it for a stream throws, since such a
    // subscriber would wait in vain.
    EXPECT_THROW(broker.Receive<Ping>(), engine::ObjectDisposedError);
    broker.Reset();
    broker.Receive<Ping>().Subscribe([&](const Ping&) { ++calls; });
    broker.Publish(Ping{});
    // Exactly 1 also shows that Reset did not bring the first subscriber back; with it the count
    // would be 2.
    EXPECT_EQ(calls, 1);
}

TEST(MessageBroker, TheRuntimeResetDropsTheSubscribersOfTheDefaultBroker) {
    {
        test::SceneContext ctx;
        // Left undisposed on purpose of the test: only the reset between the two contexts can
        // remove it.
        Bus().Receive<Ping>().Subscribe([](const Ping&) { FAIL() << "a subscriber of an earlier run was called"; });
        EXPECT_EQ(Bus().SubscriberCount<Ping>(), 1u);
    }
    test::SceneContext ctx;
    EXPECT_EQ(Bus().SubscriberCount<Ping>(), 0u);
    Bus().Publish(Ping{});
}

namespace {

// Each N is a distinct type and therefore a channel of its own, which gives the thread test 80 of
// them.
template <int N>
struct NewEvent {};

// Makes the channels of NewEvent<First> to NewEvent<First + Count - 1> on `broker`.
template <int First, int... I>
void SubscribeToAll(engine::MessageBroker& broker, engine::CompositeDisposable& subs,
                    std::integer_sequence<int, I...>) {
    (subs.Add(broker.Receive<NewEvent<First + I>>().Subscribe([](const NewEvent<First + I>&) {})), ...);
}

}  // namespace

TEST(MessageBroker, TwoThreadsMakingNewChannelsAtOnceLeaveEveryChannelWorking) {
    // Each fresh broker grows its table from empty while both threads add to it.
    for (int attempt = 0; attempt < 30; ++attempt) {
        engine::MessageBroker broker;
        // Each thread fills its own composite, so the broker is the only object both of them
        // change. The loop repeats because the way the threads interleave differs from run to run.
        engine::CompositeDisposable first;
        engine::CompositeDisposable second;
        // The two ranges, 0 to 39 and 40 to 79, do not overlap, so each channel ends up with one
        // subscriber.
        std::thread a([&] { SubscribeToAll<0>(broker, first, std::make_integer_sequence<int, 40>()); });
        std::thread b([&] { SubscribeToAll<40>(broker, second, std::make_integer_sequence<int, 40>()); });
        a.join();
        b.join();
        // Checked after both joins, at the first and last channel of each thread's range; a
        // channel lost while the table grew would report 0.
        EXPECT_EQ(broker.SubscriberCount<NewEvent<0>>(), 1u);
        EXPECT_EQ(broker.SubscriberCount<NewEvent<39>>(), 1u);
        EXPECT_EQ(broker.SubscriberCount<NewEvent<40>>(), 1u);
        EXPECT_EQ(broker.SubscriberCount<NewEvent<79>>(), 1u);
        first.Dispose();
        second.Dispose();
    }
}
