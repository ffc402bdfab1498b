/*
 * Checks the names that the user and player generators hand out: the prefix each carries, the
 * range of the number behind it, and the random sequence that number is drawn from. The first test
 * seeds the shared sequence and draws many names, and the second gives a generator its own seeded
 * source and checks that the shared state stays put.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/math/Random.h"
#include "game/kit/randomuser/KelRandomPlayerNameGenerator.h"
#include "game/kit/randomuser/KelRandomUserNameGenerator.h"

namespace {

TEST(RandomUserNameGenerator, names_are_the_prefix_and_a_number_of_the_asked_range) {
    engine::Random::InitState(11);
    const KelRandomUserNameGenerator users;
    const KelRandomPlayerNameGenerator players;
    const KelRandomUserNameGenerator custom("Kid");
    for (const KelRandomUserNameGenerator* generator :
         {&users, static_cast<const KelRandomUserNameGenerator*>(&players), &custom}) {
        const std::string& prefix = generator->NamePrefix();
        SCOPED_TRACE(prefix);
        std::set<int> seen;
        // In 4000 draws from 1000 numbers a given one is missed about twice in a hundred runs, and
        // the fixed seed makes the outcome repeatable.
        for (int i = 0; i < 4000; ++i) {
            const std::string name = generator->Execute();
            ASSERT_EQ(name.rfind(prefix, 0), 0u) << name;
            const std::string digits = name.substr(prefix.size());
            ASSERT_FALSE(digits.empty());
            ASSERT_EQ(digits.find_first_not_of("0123456789"), std::string::npos) << name;
            const int n = std::stoi(digits);
            ASSERT_GE(n, 0);
            ASSERT_LT(n, 1000);
            seen.insert(n);
            // The upper bound is exclusive, so 5 to 6 leaves only 5. With one argument the range
            // starts at 0.
            EXPECT_EQ(generator->Execute(5, 6), prefix + "5");
            const std::string small = generator->Execute(3);
            EXPECT_TRUE(small == prefix + "0" || small == prefix + "1" || small == prefix + "2") << small;
        }
        EXPECT_TRUE(seen.count(0) == 1 && seen.count(999) == 1) << "both ends of 0 to 999 come up";
    }
    EXPECT_EQ(users.NamePrefix(), "User");
    EXPECT_EQ(players.NamePrefix(), "Player");
}

TEST(RandomUserNameGenerator, a_generator_of_its_own_leaves_the_shared_sequence_alone) {
    engine::Random::InitState(5);
    const engine::RandomGenerator::State before = engine::Random::GetState();
    engine::RandomGenerator own(3);
    KelRandomPlayerNameGenerator players;
    players.SetRandomGenerator(&own);
    const std::string a = players.Execute();
    EXPECT_EQ(engine::Random::GetState(), before);
    engine::RandomGenerator again(3);
    players.SetRandomGenerator(&again);
    EXPECT_EQ(players.Execute(), a) << "the same seed gives the same name";
}

}  // namespace
