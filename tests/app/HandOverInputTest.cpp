/*
 * Checks two pieces that let a bot play in place of the device. The first test drives a
 * HandOverInput with two counting sources and a condition it can flip, then compares whose contact
 * position came out on each of six frames. The second feeds argument lists to ParseCommandLine and
 * checks which of them may set the bot's match count.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/HandOverInput.h"
#include "engine/input/InputFrame.h"

namespace {

// A source whose contact is down at its own x, counting how often it was read.
class Marked : public engine::InputSource {
public:
    explicit Marked(float x) : x(x) {}
    void Fill(engine::InputFrame& frame) override {
        ++reads;
        frame.primary.down = true;
        // The x tells the test who filled the frame: 1 is the bot, 2 the device.
        frame.primary.position = engine::Vector2(x, 0);
    }
    float x;
    int reads = 0;
};

}  // namespace

TEST(HandOverInput, TheFirstSourcePlaysUntilTheConditionHoldsAndTheSecondFromThenOnReadEveryFrameThroughout) {
    Marked bot(1);
    Marked device(2);
    bool matchOver = false;
    int asked = 0;
    app::HandOverInput input(bot, device, [&] {
        ++asked;
        return matchOver;
    });
    std::vector<float> played;
    for (int frame = 0; frame < 6; ++frame) {
        matchOver = frame == 3 || frame == 5;  // once handed over, a false answer does not hand it back
        if (frame == 4)
            matchOver = false;
        // A new frame each time, so the x recorded below cannot be left over from the frame
        // before.
        engine::InputFrame f;
        input.Fill(f);
        played.push_back(f.primary.position.x);
    }
    EXPECT_EQ(played, (std::vector<float>{1, 1, 1, 2, 2, 2}));
    EXPECT_TRUE(input.HandedOver());
    EXPECT_EQ(bot.reads, 3);
    // Read (and dropped) while the bot played too, so touches made meanwhile do not arrive at the hand-over.
    EXPECT_EQ(device.reads, 6);
    // Asked on frames 0 to 3 and, after the true on frame 3, not again, so the false set for frame
    // 4 goes unread.
    EXPECT_EQ(asked, 4);
}

TEST(HandOverInput, TheBotsMatchCountNeedsTheBotAndAWindow) {
    struct Case {
        std::vector<std::string> args;
        bool accepted;
    };
    const Case cases[] = {
        {{"--autoplay", "--autoplay-matches", "1"}, true},
        {{"--autoplay", "--autoplay-matches", "3", "--fixed-clock"}, true},
        {{"--autoplay-matches", "1"}, false},
        {{"--autoplay", "--headless", "--autoplay-matches", "1"}, false},
        {{"--autoplay", "--autoplay-matches", "0"}, false},
        {{"--autoplay", "--autoplay-matches", "x"}, false},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& a : c.args)
            shown += a + " ";
        SCOPED_TRACE(shown);
        const app::ParseResult result = app::ParseCommandLine(c.args);
        if (c.accepted) {
            EXPECT_FALSE(result.exitCode.has_value()) << result.message;
        } else {
            // Leaves the test before the dereference below when no exit code was given.
            ASSERT_TRUE(result.exitCode.has_value());
            EXPECT_EQ(*result.exitCode, 2);
            EXPECT_NE(result.message.find("--autoplay-matches"), std::string::npos) << result.message;
        }
    }
}
