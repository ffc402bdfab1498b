/*
 * Takes one pause object per table row through eight failures, a success and one more failure,
 * comparing the seconds after each. The rows include negative, NaN and infinite waits and one
 * longer than the one-minute cap.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "game/kit/randomuser/KelStreamPause.h"

namespace {

TEST(StreamPause, failures_stretch_the_pause_from_one_second_doubling_up_to_a_minute_and_a_success_resets_it) {
    const struct {
        float wait;
        bool waitsNormally;
        float normal;
        // Each entry is the larger of the normal wait and the back-off of 1, 2, 4 and so on up to
        // 60. A wait of 5 gives 5, 5, 5 and then 8, while 90 stays 90.
        std::vector<float> afterFailures;
    } cases[] = {
        {-1.0f, false, 0.0f, {1, 2, 4, 8, 16, 32, 60, 60}},
        {0.0f, true, 0.0f, {1, 2, 4, 8, 16, 32, 60, 60}},
        {5.0f, true, 5.0f, {5, 5, 5, 8, 16, 32, 60, 60}},
        {90.0f, true, 90.0f, {90, 90, 90, 90, 90, 90, 90, 90}},
        {-3.0f, true, 0.0f, {1, 2, 4, 8, 16, 32, 60, 60}},
        {std::numeric_limits<float>::quiet_NaN(), true, 0.0f, {1, 2, 4, 8, 16, 32, 60, 60}},
        {std::numeric_limits<float>::infinity(), true, 0.0f, {1, 2, 4, 8, 16, 32, 60, 60}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wait);
        KelStreamPause pause(c.wait);
        EXPECT_EQ(pause.Waits(), c.waitsNormally);
        if (c.waitsNormally) {
            EXPECT_EQ(pause.Seconds(), c.normal);
        }
        for (float expected : c.afterFailures) {
            pause.Failed();
            EXPECT_TRUE(pause.Waits());
            EXPECT_EQ(pause.Seconds(), expected);
        }
        pause.Succeeded();
        EXPECT_EQ(pause.Waits(), c.waitsNormally);
        if (c.waitsNormally) {
            EXPECT_EQ(pause.Seconds(), c.normal);
        }
        pause.Failed();
        EXPECT_EQ(pause.Seconds(), std::max(c.normal, 1.0f)) << "the back-off starts over after a success";
    }
}

}  // namespace
