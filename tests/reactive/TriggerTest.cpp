/*
 * Checks what the destruction of an object does to the streams and handles tied to it. Destroy
 * only queues the work and the next Step carries it out, while DestroyImmediate acts within the
 * call, so several cases read the state before and after the flush. Teardown ends a trigger's own
 * streams first and its destroyed stream last. An object that was never active is the special
 * case: handles bound to it are still disposed, but its trigger streams do not complete.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/reactive/LifetimeBinding.h"
#include "engine/reactive/ObservableDestroyTrigger.h"
#include "engine/reactive/ObservableTriggerBase.h"
#include "engine/reactive/Subject.h"
#include "engine/reactive/Unit.h"
#include "tests/support/SceneContext.h"

namespace {

/// A trigger with one stream of its own, made on the first request like the game's contact trigger.
class PingTrigger : public engine::ObservableTriggerBase {
    ENGINE_TYPE(PingTrigger, engine::ObservableTriggerBase)
public:
    engine::Observable<int> OnPingAsObservable() {
        // The subject exists only after the first request, and later requests share it. Ping and
        // CompleteStreams therefore have to accept a null pointer: a ping that nobody asked for is
        // dropped.
        if (pings == nullptr)
            pings = std::make_unique<engine::Subject<int>>();
        return pings->AsObservable();
    }
    void Ping(int v) {
        if (pings != nullptr)
            pings->OnNext(v);
    }

protected:
    // Teardown calls this before it emits on the destroyed stream, so a subscriber to both sees
    // the pings end first.
    void CompleteStreams() override {
        if (pings != nullptr)
            pings->OnCompleted();
    }

private:
    std::unique_ptr<engine::Subject<int>> pings;
};

}  // namespace

ENGINE_REGISTER(PingTrigger, "tests.reactive") {}

TEST(ObservableTrigger, TeardownCompletesTheTriggersStreamsThenTheDestroyedStream) {
    test::SceneContext ctx;
    auto* trigger = ctx.Make("Ball")->AddComponent<PingTrigger>();
    std::vector<std::string> log;
    trigger->OnPingAsObservable().Subscribe([&](int v) { log.push_back("ping " + std::to_string(v)); },
                                            [&] { log.push_back("pings completed"); });
    // This stream carries one Unit and then completes, so both callbacks are expected to run.
    trigger->OnDestroyAsObservable().Subscribe([&](engine::Unit) { log.push_back("destroyed"); },
                                               [&] { log.push_back("destroyed completed"); });
    trigger->Ping(1);
    engine::Destroy(trigger->GetGameObject());
    EXPECT_EQ(log, (std::vector<std::string>{"ping 1"}));  // nothing before the flush
    ctx.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"ping 1", "pings completed", "destroyed", "destroyed completed"}));
}

TEST(ObservableTrigger, SubscribingToTheDestroyedStreamAfterTeardownOrOnAGoneObjectEmitsAtOnce) {
    test::SceneContext ctx;
    auto* trigger = ctx.Make("Ball")->AddComponent<PingTrigger>();
    trigger->GetGameObject()->SetActive(false);
    engine::DestroyImmediate(trigger);  // teardown runs, the component is gone afterwards

    engine::GameObject* go = ctx.Make("Gone");
    // The reference is taken while the object is alive, so that the call below gets one whose
    // object is gone.
    engine::Ref<engine::GameObject> gone(go);
    engine::DestroyImmediate(go);
    int emitted = 0;
    engine::OnDestroyAsObservable(gone).Subscribe([&](engine::Unit) { ++emitted; });
    // No Step lies in between, so the value must have come from inside Subscribe.
    EXPECT_EQ(emitted, 1);
}

TEST(ObservableTrigger, ATriggerOnAnObjectThatNeverBecameActiveNeverCompletes) {
    test::SceneContext ctx;
    engine::GameObject* go = ctx.Make("Dormant");
    // Deactivated before the component is added, so the trigger has no active moment at all.
    go->SetActive(false);
    auto* trigger = go->AddComponent<PingTrigger>();
    bool completed = false;
    trigger->OnPingAsObservable().Subscribe([](int) {}, [&] { completed = true; });
    engine::Destroy(go);
    ctx.Step();
    // Completion comes from the teardown of a component that has been active, so a subscriber
    // cannot rely on it as its only cleanup.
    EXPECT_FALSE(completed);
}

TEST(LifetimeBinding, AHandleBoundToAnObjectIsDisposedAtItsTeardown) {
    test::SceneContext ctx;
    engine::GameObject* go = ctx.Make("Owner");
    // The dispose action is empty because only the handle's state is of interest; AddTo hands the
    // same subscription back to the caller.
    engine::Disposable handle = engine::AddTo(engine::Disposable::Create([] {}), go);
    ctx.Step();
    EXPECT_FALSE(handle.IsDisposed());
    engine::Destroy(go);
    // Destroy has only queued the object, so its handles stay live until the flush in the next
    // Step.
    EXPECT_FALSE(handle.IsDisposed());
    ctx.Step();
    EXPECT_TRUE(handle.IsDisposed());
}

TEST(LifetimeBinding, AHandleBoundToAnObjectThatNeverBecameActiveIsDisposedWhenItIsDestroyed) {
    test::SceneContext ctx;
    engine::GameObject* go = ctx.Make("Dormant");
    // The owner never becomes active, so the binding cannot depend on the teardown that ends
    // trigger streams; the handle must still be disposed when the object goes.
    go->SetActive(false);
    engine::Disposable handle = engine::AddTo(engine::Disposable::Create([] {}), go);
    ctx.Step();
    EXPECT_FALSE(handle.IsDisposed());
    engine::Destroy(go);
    ctx.Step();
    EXPECT_TRUE(handle.IsDisposed());
}

TEST(LifetimeBinding, AHandleBoundToAMissingOwnerIsDisposedAtOnce) {
    test::SceneContext ctx;
    engine::GameObject* go = ctx.Make("Gone");
    engine::Ref<engine::GameObject> gone(go);
    engine::DestroyImmediate(go);
    // There is no later teardown to wait for, so AddTo disposes at once, both for an owner that is
    // gone and for a reference that was never set.
    EXPECT_TRUE(engine::AddTo(engine::Disposable::Create([] {}), gone).IsDisposed());
    EXPECT_TRUE(engine::AddTo(engine::Disposable::Create([] {}), engine::Ref<engine::Component>()).IsDisposed());
}
