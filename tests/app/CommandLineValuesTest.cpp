/*
 * Runs the command line parser on option values at and beyond their limits and checks that an
 * unusable one ends with exit code 2 and a message naming the option, while a usable one sets no
 * exit code.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"

TEST(CommandLineValues, ValuesARunCannotUseAreRefusedNamingTheOption) {
    struct Case {
        std::vector<std::string> args;
        const char* option;  // null: accepted
    };
    // The seed limit is 2^32 - 1 = 4294967295. The largest 64-bit value would be cut down to that
    // same number, so it has to be refused before narrowing.
    const Case cases[] = {
        {{"--seconds", "0.008"}, "--seconds"},  // less than one frame: the run never reached it
        {{"--seconds", "1e300"}, "--seconds"},
        {{"--seconds", "inf"}, "--seconds"},
        {{"--seconds", "nan"}, "--seconds"},
        {{"--seconds", "0"}, "--seconds"},
        {{"--seconds", "2.5"}, nullptr},
        {{"--trace", ""}, "--trace"},
        {{"--record", ""}, "--record"},
        {{"--data-dir", ""}, "--data-dir"},
        {{"--screenshot", ""}, "--screenshot"},
        {{"--seed", "4294967296"}, "--seed"},  // past 32 bits it would play as seed 0
        {{"--seed", "18446744073709551615"}, "--seed"},
        {{"--seed", "4294967295"}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        std::vector<std::string> args = {"--headless"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const app::ParseResult result = app::ParseCommandLine(args);
        if (c.option == nullptr) {
            EXPECT_FALSE(result.exitCode.has_value()) << result.message;
        } else {
            // Must stop the test when empty, because the next line reads the value.
            ASSERT_TRUE(result.exitCode.has_value());
            EXPECT_EQ(*result.exitCode, 2);
            EXPECT_NE(result.message.find(c.option), std::string::npos) << result.message;
        }
    }
}
