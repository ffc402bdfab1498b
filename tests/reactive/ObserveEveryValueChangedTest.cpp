/*
 * Steps a small scene frame by frame and checks when ObserveEveryValueChanged reports a value,
 * completes or fails. A step runs the frame hooks, then the check that compares values, and after
 * it the late hooks and the destroy flush; the expected frame numbers follow from that order.
 * Where FrameChecks::Count is compared with zero, it proves that an ended stream leaves no check
 * behind.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/reactive/FrameChecks.h"
#include "engine/reactive/ObserveEveryValueChanged.h"
#include "engine/scene/Component.h"
#include "tests/support/SceneContext.h"

namespace {

/// A watched value, changed from its own frame or late hook when asked.
class WatchedValue : public engine::Component {
    ENGINE_TYPE(WatchedValue, engine::Component)
public:
    float value = 0;
    // A negative number means that no change is pending, so only values from zero up can be
    // requested through these two fields.
    float setInUpdate = -1;
    float setInLate = -1;

protected:
    void Update() override {
        // Taking the request also clears it, so it applies in one frame only. If setInUpdate
        // stayed at 1, it would overwrite the 2 set by the late hook before the next check could
        // see it.
        if (setInUpdate >= 0)
            value = std::exchange(setInUpdate, -1.0f);
    }
    void LateUpdate() override {
        if (setInLate >= 0)
            value = std::exchange(setInLate, -1.0f);
    }
};

// Collects what a stream delivers. The callbacks hold a pointer to this object, so it must neither
// move nor go away while the watch is active.
struct Seen {
    std::vector<std::string> log;
    engine::Disposable Watch(WatchedValue* w) {
        return engine::ObserveEveryValueChanged(w, [](WatchedValue& v) { return v.value; })
            .Subscribe(
                [this](float v) {
                    // An entry reads frame:value, so "2:1" is the value 1 seen in frame 2. The
                    // cast drops decimals, and the tests use whole numbers.
                    log.push_back(std::to_string(engine::Time::FrameCount()) + ":" +
                                  std::to_string(static_cast<int>(v)));
                },
                [this] { log.push_back("completed"); });
    }
};

}  // namespace

ENGINE_REGISTER(WatchedValue, "tests.reactive") {}

TEST(ObserveEveryValueChanged, GivesTheCurrentValueInsideSubscribe) {
    test::SceneContext ctx;
    auto* w = ctx.Make("Watched")->AddComponent<WatchedValue>();
    w->value = 4;
    Seen seen;
    engine::Disposable watch = seen.Watch(w);
    // No step has run yet, so this entry can only have come from within Subscribe.
    EXPECT_EQ(seen.log, (std::vector<std::string>{"0:4"}));
    watch.Dispose();
}

TEST(ObserveEveryValueChanged, SeesAChangeFromAFrameHookInTheSameFrameAndFromALateHookInTheNext) {
    test::SceneContext ctx;
    auto* w = ctx.Make("Watched")->AddComponent<WatchedValue>();
    // Runs frames 0 and 1. The counter still reads 1 afterwards, hence the first entry "1:0", and
    // the next step is frame 2.
    ctx.Step(2);
    Seen seen;
    engine::Disposable watch = seen.Watch(w);
    w->setInUpdate = 1;
    ctx.Step();  // frame 2: frame hook changes it, the check after the frame hooks sees it
    w->setInLate = 2;
    ctx.Step();  // frame 3: nothing new at the check; the late hook changes it afterwards
    ctx.Step();  // frame 4: seen here
    ctx.Step();  // frame 5: unchanged, nothing
    EXPECT_EQ(seen.log, (std::vector<std::string>{"1:0", "2:1", "4:2"}));
    watch.Dispose();
}

TEST(ObserveEveryValueChanged, ComparesVectorsExactlyNotWithTheirTolerance) {
    test::SceneContext ctx;
    engine::GameObject* go = ctx.Make("Moved");
    std::vector<engine::Vector3> seen;
    engine::Disposable watch = engine::ObserveEveryValueChanged(go, [](engine::GameObject& g) {
                                   return g.GetTransform()->Position();
                               }).Subscribe([&](const engine::Vector3& p) { seen.push_back(p); });
    go->GetTransform()->SetPosition({1e-7f, 0, 0});  // equal to the origin for vector ==, not exactly
    ctx.Step();
    ctx.Step();
    // One value from Subscribe and one for the move; the second step must not report the same
    // position again.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].x, 1e-7f);
    watch.Dispose();
}

TEST(ObserveEveryValueChanged, CompletesAtTheFirstCheckAfterTheObjectIsDestroyed) {
    test::SceneContext ctx;
    auto* w = ctx.Make("Watched")->AddComponent<WatchedValue>();
    Seen seen;
    // The handle is dropped, yet the watch goes on until its object is gone.
    seen.Watch(w);
    ctx.Step();
    // The object outlasts this call, so the check in the next step still finds it with an
    // unchanged value and logs nothing.
    engine::Destroy(w->GetGameObject());
    ctx.Step();  // removed at this frame's destroy flush, after the check
    EXPECT_EQ(seen.log.back(), "0:0");
    ctx.Step();
    EXPECT_EQ(seen.log.back(), "completed");
    EXPECT_EQ(engine::FrameChecks::Count(), 0u);

    Seen late;
    // With nothing to watch, the stream completes during Subscribe without giving a value.
    late.Watch(nullptr);
    EXPECT_EQ(late.log, (std::vector<std::string>{"completed"}));
}

TEST(ObserveEveryValueChanged, KeepsWatchingWhileTheObjectIsInactive) {
    test::SceneContext ctx;
    auto* w = ctx.Make("Watched")->AddComponent<WatchedValue>();
    Seen seen;
    engine::Disposable watch = seen.Watch(w);
    w->GetGameObject()->SetActive(false);
    w->value = 9;
    ctx.Step();
    // The first step is still frame 0, so both the starting value and this change carry that
    // number.
    EXPECT_EQ(seen.log.back(), "0:9");
    watch.Dispose();
    w->value = 10;
    ctx.Step();
    EXPECT_EQ(seen.log.back(), "0:9");
}

TEST(ObserveEveryValueChanged, ASelectorThatThrowsEndsTheStreamWithItsError) {
    test::SceneContext ctx;
    auto* w = ctx.Make("Watched")->AddComponent<WatchedValue>();
    std::string error;
    int values = 0;
    engine::ObserveEveryValueChanged(w,
                                     [](WatchedValue& v) {
                                         // The first read, inside Subscribe, sees 0 and succeeds;
                                         // only a later check meets the exception.
                                         if (v.value > 0)
                                             throw std::runtime_error("cannot read");
                                         return v.value;
                                     })
        .Subscribe([&](float) { ++values; },
                   [&](std::exception_ptr e) {
                       try {
                           // An exception_ptr cannot be inspected directly, so it is thrown again
                           // to get at the message.
                           std::rethrow_exception(e);
                       } catch (const std::exception& x) {
                           error = x.what();
                       }
                   },
                   [] {});
    w->value = 1;
    // The first of these steps ends the stream; the other two show that no further value follows,
    // leaving the count at the one from Subscribe.
    ctx.Step(3);
    EXPECT_EQ(values, 1);
    EXPECT_EQ(error, "cannot read");
    EXPECT_EQ(engine::FrameChecks::Count(), 0u);
}

TEST(ObserveEveryValueChanged, APlainObjectHeldWeaklyEndsTheStreamOnceItIsGone) {
    test::SceneContext ctx;
    // The stream receives only a weak pointer, so this is the sole owner and resetting it destroys
    // the value.
    auto plain = std::make_shared<int>(1);
    std::vector<int> seen;
    bool completed = false;
    engine::ObserveEveryValueChanged(std::weak_ptr<int>(plain), [](int& v) {
        return v;
    }).Subscribe([&](int v) { seen.push_back(v); }, [&] { completed = true; });
    *plain = 2;
    // The change needs a check of its own before the reset, or 2 would never be seen; the check
    // after the reset finds the object gone and completes.
    ctx.Step();
    plain.reset();
    ctx.Step();
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
    EXPECT_TRUE(completed);
}
