#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Object.h"

namespace {

struct Thing : engine::Object {};

// Instance ids of `count` objects made one after the other.
std::vector<std::uint32_t> MakeAndNumber(std::vector<std::unique_ptr<Thing>>& into, int count) {
    std::vector<std::uint32_t> ids;
    for (int i = 0; i < count; ++i) {
        into.push_back(std::make_unique<Thing>());
        ids.push_back(into.back()->InstanceId());
    }
    return ids;
}

}  // namespace

TEST(ObjectRegistry, AfterARestartObjectsAreNumberedInTheOrderTheyAreMadeWhateverOrderTheLastOnesDiedIn) {
    // Queries order equal candidates by instance id, so a run after another in the same process must number its
    // objects as a fresh process would: in the order they are made.
    const std::vector<std::vector<int>> deathOrders = {
        {0, 1, 2, 3, 4, 5}, {5, 4, 3, 2, 1, 0}, {2, 5, 0, 3, 1, 4}, {1, 0, 3, 2, 5, 4}};
    for (const std::vector<int>& order : deathOrders) {
        std::vector<std::unique_ptr<Thing>> last;
        MakeAndNumber(last, 6);
        for (int i : order)
            last[static_cast<std::size_t>(i)].reset();
        engine::Object::NumberLikeAFreshProcess();

        std::vector<std::unique_ptr<Thing>> next;
        const std::vector<std::uint32_t> ids = MakeAndNumber(next, 8);
        for (std::size_t i = 1; i < ids.size(); ++i)
            EXPECT_LT(ids[i - 1], ids[i])
                << "object " << i << " after deaths in order " << ::testing::PrintToString(order);
    }
}
