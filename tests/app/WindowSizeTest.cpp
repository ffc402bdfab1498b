/*
 * Checks the parser for window sizes, first directly and then through the command line. Both sides
 * must be whole numbers from 64 to 8192 joined by a small x, and a refusal has to name the option
 * and quote the text it was given.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/CommandLine.h"
#include "app/WindowSize.h"

TEST(WindowSize, TakesTwoWholeSidesJoinedByAnXAndNamesTheOptionForAnythingElse) {
    struct Case {
        const char* text;
        bool ok;
        int width, height;
    };
    // Both limits are tried from each side: 64 and 8192 pass, 63 and 8193 fail. The eleven-digit
    // width does not fit in 32 bits and must be refused, not wrapped.
    const Case cases[] = {
        {"1280x720", true, 1280, 720},    {"64x8192", true, 64, 8192}, {"720x1280", true, 720, 1280},
        {"63x720", false, 0, 0},          {"1280x8193", false, 0, 0},  {"1280X720", false, 0, 0},
        {"1280x", false, 0, 0},           {"x720", false, 0, 0},       {"-1280x720", false, 0, 0},
        {"1280x720x3", false, 0, 0},      {"1e3x720", false, 0, 0},    {"", false, 0, 0},
        {"99999999999x720", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        int w = 0;
        int h = 0;
        std::string error;
        EXPECT_EQ(app::ParseWindowSize(c.text, w, h, error), c.ok);
        if (c.ok) {
            EXPECT_EQ(w, c.width);
            EXPECT_EQ(h, c.height);
        } else {
            EXPECT_NE(error.find("--window"), std::string::npos);
            EXPECT_NE(error.find(std::string("\"") + c.text + "\""), std::string::npos);
        }
    }
    const app::ParseResult good = app::ParseCommandLine({"--window", "1280x720"});
    EXPECT_FALSE(good.exitCode.has_value());
    EXPECT_EQ(good.options.windowWidth, 1280);
    EXPECT_EQ(good.options.windowHeight, 720);
    // A bad size ends parsing with exit code 2.
    EXPECT_EQ(app::ParseCommandLine({"--window", "big"}).exitCode, 2);
}
