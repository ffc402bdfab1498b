/*
 * Checks who ends what among three kinds of handle: a single disposable, a composite that holds
 * many and a serial holder that keeps one at a time. The composite and serial tests use handles
 * that write a name to a local log, and comparing the whole log proves the order as well as that
 * nothing ran twice. The handles refer to that log, so each test declares it before them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/reactive/CompositeDisposable.h"
#include "engine/reactive/Disposable.h"
#include "engine/reactive/SerialDisposable.h"

namespace {

// A handle that writes its name to `log` when disposed.
engine::Disposable Named(std::vector<std::string>& log, std::string name) {
    // The name is copied into the action, but the log is only referenced and must outlive the last
    // disposal.
    return engine::Disposable::Create([&log, name] { log.push_back(name); });
}

}  // namespace

TEST(Disposable, DisposingAnyCopyRunsTheActionExactlyOnce) {
    int runs = 0;
    engine::Disposable a = engine::Disposable::Create([&] { ++runs; });
    // Copies share one state: the first Dispose on either runs the action, and the later calls
    // find it already spent.
    engine::Disposable b = a;
    a.Dispose();
    b.Dispose();
    a.Dispose();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(b.IsDisposed());
}

TEST(Disposable, AnEmptyHandleReadsDisposedAndDisposingItIsHarmless) {
    engine::Disposable empty;
    empty.Dispose();
    EXPECT_TRUE(empty.IsDisposed());
    // A null action has to be skipped, not called; the test passes if nothing throws here.
    engine::Disposable::Create(nullptr).Dispose();
}

TEST(CompositeDisposable, DisposesEveryHandleInInsertionOrderAndStaysDisposed) {
    std::vector<std::string> log;
    engine::CompositeDisposable composite;
    composite.Add(Named(log, "first"));
    composite.Add(Named(log, "second"));
    composite.Add(Named(log, "third"));
    composite.Dispose();
    // The repeated call must add nothing to the log.
    composite.Dispose();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_TRUE(composite.IsDisposed());
    EXPECT_EQ(composite.Count(), 0u);
}

TEST(CompositeDisposable, AHandleAddedAfterDisposalIsDisposedAtOnce) {
    std::vector<std::string> log;
    engine::CompositeDisposable composite;
    composite.Dispose();
    // The composite does not store a handle that comes too late but ends it inside Add, which is
    // why the count stays 0.
    composite.Add(Named(log, "late"));
    EXPECT_EQ(log, (std::vector<std::string>{"late"}));
    EXPECT_EQ(composite.Count(), 0u);
}

TEST(CompositeDisposable, ClearDisposesEverythingButKeepsTheCompositeUsable) {
    std::vector<std::string> log;
    engine::CompositeDisposable composite;
    composite.Add(Named(log, "a"));
    composite.Add(Named(log, "b"));
    composite.Clear();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(composite.IsDisposed());

    // The test keeps its own copy so that it can ask for the state after the composite has taken
    // the handle.
    engine::Disposable kept = Named(log, "c");
    composite.Add(kept);
    EXPECT_FALSE(kept.IsDisposed());
    EXPECT_EQ(composite.Count(), 1u);
}

TEST(CompositeDisposable, RemoveDisposesOnlyAHandleItHolds) {
    std::vector<std::string> log;
    engine::CompositeDisposable composite;
    engine::Disposable held = Named(log, "held");
    engine::Disposable stranger = Named(log, "stranger");
    composite.Add(held);
    // The result tells whether the handle was held. A handle that was not held is left alone, and
    // a second removal of the same one returns false.
    EXPECT_FALSE(composite.Remove(stranger));
    EXPECT_TRUE(composite.Remove(held));
    EXPECT_FALSE(composite.Remove(held));
    EXPECT_EQ(log, (std::vector<std::string>{"held"}));
    EXPECT_FALSE(stranger.IsDisposed());
    EXPECT_EQ(composite.Count(), 0u);
}

TEST(CompositeDisposable, AHandleAddedByADisposalDuringDisposeIsDisposedToo) {
    std::vector<std::string> log;
    engine::CompositeDisposable composite;
    // This action calls Add while Dispose is still working through the handles, so Dispose must
    // tolerate a change to the composite in the middle of its run. The new handle is ended before
    // Dispose returns.
    composite.Add(engine::Disposable::Create([&] {
        log.push_back("outer");
        composite.Add(Named(log, "added meanwhile"));
    }));
    composite.Dispose();
    EXPECT_EQ(log, (std::vector<std::string>{"outer", "added meanwhile"}));
}

TEST(SerialDisposable, PuttingInANewHandleDisposesThePreviousOne) {
    std::vector<std::string> log;
    engine::SerialDisposable serial;
    serial.Set(Named(log, "first"));
    EXPECT_TRUE(log.empty());
    serial.Set(Named(log, "second"));
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    // Clear ends the current handle but leaves the holder open for another, unlike Dispose.
    serial.Clear();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
    EXPECT_FALSE(serial.IsDisposed());
}

TEST(SerialDisposable, DisposingEndsTheCurrentHandleAndEveryLaterOneAtOnce) {
    std::vector<std::string> log;
    engine::SerialDisposable serial;
    serial.Set(Named(log, "current"));
    serial.Dispose();
    serial.Dispose();
    EXPECT_EQ(log, (std::vector<std::string>{"current"}));
    serial.Set(Named(log, "late"));
    EXPECT_EQ(log, (std::vector<std::string>{"current", "late"}));
    // The late handle was ended without being kept, so the holder has no current one.
    EXPECT_FALSE(serial.Current());
}
