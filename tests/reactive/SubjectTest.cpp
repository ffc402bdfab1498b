/*
 * Pins down how a push stream delivers values, ends and is disposed. The subject cases subscribe
 * lambdas that record into locals, drive the subject by hand and compare the record; the last case
 * does the same with a ready-made observable. Delivery is synchronous, so the record can be
 * checked right after the producing call, without waiting for a frame. Completion, error and
 * disposal are separate ends with different rules for what a later call may do.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/reactive/ObjectDisposedError.h"
#include "engine/reactive/Observable.h"
#include "engine/reactive/Subject.h"

TEST(Subject, DeliversEachValueToEverySubscriberInSubscriptionOrder) {
    engine::Subject<int> subject;
    std::vector<std::string> log;
    subject.Subscribe([&](int v) { log.push_back("a" + std::to_string(v)); });
    subject.Subscribe([&](int v) { log.push_back("b" + std::to_string(v)); });
    subject.OnNext(1);
    subject.OnNext(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "a2", "b2"}));
}

TEST(Subject, ASubscriberAddedDuringDeliveryIsFirstCalledAtTheNextValue) {
    engine::Subject<int> subject;
    std::vector<int> late;
    bool added = false;
    subject.Subscribe([&](int) {
        // Without the flag, value 2 would add a second late handler.
        if (!added) {
            added = true;
            subject.Subscribe([&](int v) { late.push_back(v); });
        }
    });
    subject.OnNext(1);
    subject.OnNext(2);
    // The receivers of a value are fixed when its delivery starts, so the handler added during 1
    // misses it and joins in time for 2.
    EXPECT_EQ(late, (std::vector<int>{2}));
}

TEST(Subject, ASubscriberRemovedDuringDeliveryStillGetsThatValueButNoneAfter) {
    engine::Subject<int> subject;
    std::vector<int> second;
    engine::Disposable secondHandle;
    // The handle is still empty here. Capturing it by reference lets this handler dispose the
    // subscription assigned on the next line, and being registered first it runs before that
    // subscription's turn.
    subject.Subscribe([&](int) { secondHandle.Dispose(); });
    secondHandle = subject.Subscribe([&](int v) { second.push_back(v); });
    subject.OnNext(1);
    subject.OnNext(2);
    // During value 1 the handle is already disposed when the second handler's turn comes, yet it
    // still receives 1; value 2 starts without it.
    EXPECT_EQ(second, (std::vector<int>{1}));
    EXPECT_TRUE(secondHandle.IsDisposed());
}

TEST(Subject, ADisposedSubscriptionReceivesNothingMore) {
    engine::Subject<int> subject;
    int calls = 0;
    engine::Disposable handle = subject.Subscribe([&](int) { ++calls; });
    subject.OnNext(1);
    handle.Dispose();
    // A repeated Dispose has to do nothing.
    handle.Dispose();
    subject.OnNext(2);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(subject.HasObservers());
}

TEST(Subject, CompletionIsSentOnceAndEverythingAfterItIsIgnored) {
    engine::Subject<int> subject;
    std::vector<std::string> log;
    subject.Subscribe([&](int v) { log.push_back(std::to_string(v)); }, [&] { log.push_back("done"); });
    subject.OnNext(1);
    subject.OnCompleted();
    subject.OnNext(2);
    subject.OnCompleted();
    // The late error must not throw either. The subscriber has no error handler, which on a
    // subject that is still running would make OnError rethrow.
    subject.OnError(std::make_exception_ptr(std::runtime_error("late")));
    EXPECT_EQ(log, (std::vector<std::string>{"1", "done"}));
    EXPECT_FALSE(subject.HasObservers());
    EXPECT_TRUE(subject.IsEnded());
}

TEST(Subject, SubscribingAfterTheEndReceivesTheEndAtOnce) {
    engine::Subject<int> completed;
    completed.OnCompleted();
    bool sawCompletion = false;
    engine::Disposable handle = completed.Subscribe([](int) {}, [&] { sawCompletion = true; });
    EXPECT_TRUE(sawCompletion);
    // The end has already been delivered, so this only checks that the returned handle accepts
    // Dispose.
    handle.Dispose();

    engine::Subject<int> failed;
    failed.OnError(std::make_exception_ptr(std::runtime_error("broken")));
    std::string error;
    failed.AsObservable().Subscribe([](int) {},
                                    [&](std::exception_ptr e) {
                                        try {
                                            // The error travels as an exception_ptr, so it has to
                                            // be rethrown before its message can be read.
                                            std::rethrow_exception(e);
                                        } catch (const std::runtime_error& r) {
                                            error = r.what();
                                        }
                                    },
                                    [] {});
    EXPECT_EQ(error, "broken");
}

TEST(Subject, AnErrorWithoutAnErrorHandlerIsRethrownToTheProducerAndLaterSubscribersMissIt) {
    engine::Subject<int> subject;
    bool laterSawError = false;
    // The subscriber without an error handler must come first: its rethrow leaves OnError before
    // the second subscriber's turn.
    subject.Subscribe([](int) {});
    subject.AsObservable().Subscribe([](int) {}, [&](std::exception_ptr) { laterSawError = true; }, [] {});
    EXPECT_THROW(subject.OnError(std::make_exception_ptr(std::runtime_error("boom"))), std::runtime_error);
    EXPECT_FALSE(laterSawError);
    EXPECT_TRUE(subject.IsEnded());
}

TEST(Subject, UsingADisposedSubjectThrowsAndDisposingTwiceIsHarmless) {
    engine::Subject<int> subject;
    int calls = 0;
    subject.Subscribe([&](int) { ++calls; });
    subject.Dispose();
    subject.Dispose();
    // Disposal is stricter than completion: a completed subject ignores OnNext and still accepts
    // subscribers, a disposed one throws for both.
    EXPECT_THROW(subject.OnNext(1), engine::ObjectDisposedError);
    EXPECT_THROW(subject.Subscribe([](int) {}), engine::ObjectDisposedError);
    EXPECT_EQ(calls, 0);
}

TEST(Subject, AHandlerMayDestroyTheSubjectThatIsDeliveringToIt) {
    auto subject = std::make_unique<engine::Subject<int>>();
    engine::Disposable kept;
    std::vector<int> seen;
    // This deletes the subject while its own OnNext is still on the stack, so delivery must not
    // touch the subject's members after a handler returns.
    subject->Subscribe([&](int) { subject.reset(); });
    kept = subject->Subscribe([&](int v) { seen.push_back(v); });
    subject->OnNext(7);
    EXPECT_EQ(subject, nullptr);
    EXPECT_EQ(seen, (std::vector<int>{7}));  // the snapshot outlives the subject
    kept.Dispose();                          // disposing after the subject is gone is harmless
}

TEST(Observable, ReturnGivesItsValueAndCompletesInsideSubscribe) {
    std::vector<std::string> log;
    engine::Observable<int>::Return(5).Subscribe([&](int v) { log.push_back(std::to_string(v)); },
                                                 [&] { log.push_back("done"); });
    EXPECT_EQ(log, (std::vector<std::string>{"5", "done"}));
    // A default-constructed observable accepts Subscribe, but the handle it returns tests false.
    EXPECT_FALSE(engine::Observable<int>().Subscribe([](int) {}));
}
