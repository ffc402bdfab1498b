#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/InlineFunction.h"
#include "tests/support/CountingAllocator.h"

namespace {

using Callback = engine::InlineFunction<int(int)>;

}  // namespace

TEST(InlineFunction, SmallCallablesAreKeptInsideAndCopiedAndMovedWithoutTheHeap) {
    auto counter = std::make_shared<int>(0);
    // The count is taken after make_shared has allocated. Copying the captured pointer only raises
    // its use count, so any new allocation would come from the wrapper.
    const std::size_t before = test::AllocationCount();
    Callback add = [counter, base = 10](int x) {
        ++*counter;
        return base + x;
    };
    Callback copy = add;
    Callback moved = std::move(add);
    EXPECT_EQ(test::AllocationCount(), before);
    EXPECT_FALSE(add);
    EXPECT_EQ(copy(1), 11);
    EXPECT_EQ(moved(2), 12);
    EXPECT_EQ(*counter, 2);
    EXPECT_EQ(counter.use_count(), 3);  // the test, the copy and the moved-to function
    // Assigning nullptr and assigning an empty function must both destroy the held lambda, which
    // drops the count from 3 to 1.
    copy = nullptr;
    moved = Callback();
    EXPECT_EQ(counter.use_count(), 1);
}

TEST(InlineFunction, LargeCallablesLiveOnTheHeapAndBehaveTheSame) {
    std::array<int, 64> table{};
    table[5] = 42;
    Callback look = [table](int i) { return table[static_cast<std::size_t>(i)]; };
    Callback copy = look;
    Callback moved = std::move(look);
    EXPECT_EQ(copy(5), 42);
    EXPECT_EQ(moved(5), 42);
    EXPECT_FALSE(look);
    copy = moved;
    EXPECT_EQ(copy(5), 42);
}

TEST(InlineFunction, EmptyStaysEmptyAndCallingItThrowsLikeStdFunction) {
    Callback empty;
    EXPECT_FALSE(empty);
    EXPECT_THROW(empty(1), std::bad_function_call);
    // An empty source must give an empty wrapper, not a full one that fails when called.
    Callback fromNull = std::function<int(int)>();
    EXPECT_FALSE(fromNull);
    int (*none)(int) = nullptr;
    Callback fromNullPointer = none;
    EXPECT_FALSE(fromNullPointer);
    Callback fromStd = std::function<int(int)>([](int x) { return x * 2; });
    EXPECT_EQ(fromStd(4), 8);
}

TEST(InlineFunction, ACallbackMayReplaceItselfWhileItRuns) {
    engine::InlineFunction<void()> slot;
    std::string log;
    slot = [&] {
        log += "first ";
        slot = [&] { log += "second"; };
    };
    // Moving the callable out first keeps the running lambda alive: its assignment to `slot` would
    // otherwise destroy the closure whose captures it is still using.
    engine::InlineFunction<void()> running = std::move(slot);
    running();
    slot();
    EXPECT_EQ(log, "first second");
}
