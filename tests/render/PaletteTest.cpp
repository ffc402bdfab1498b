/*
 * Checks that the palette's colours contrast enough and that the prefab files carry the same
 * colours. The first test measures pairs of colours directly; the second parses the prefabs, takes
 * the first colour found in each and compares it channel by channel. The contrast results hold for
 * the game only as long as the second test passes too.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/render/Palette.h"

namespace {

using engine::Color;
using engine::Palette;

// Text and small things must stand out from what is under them by at least 3:1 (large-text and graphics rule).
TEST(Palette, LabelsBallsAndLostHeartsStandOutFromWhatTheyAreSeenAgainst) {
    struct Row {
        const char* what;
        Color a;
        Color b;
    };
    // The inside of a lost heart is its rim colour darkened to 22% in red and green and 25% in
    // blue. It is computed here and not read from the palette, so it does not follow a change of
    // that shade elsewhere.
    const Color lostInside(Palette::HeartLost.r * 0.22f, Palette::HeartLost.g * 0.22f, Palette::HeartLost.b * 0.25f,
                           1.0f);
    const Row rows[] = {
        {"ball on the floor", Palette::Ball, Palette::CourtFloor},
        {"score label on the floor", Palette::Label, Palette::CourtFloor},
        {"full heart against a lost heart's inside", Palette::Heart, lostInside},
        {"lost heart's rim against its inside", Palette::HeartLost, lostInside},
        {"light text on a panel", Palette::TextLight, Color(0.1f, 0.12f, 0.16f, 1.0f)},
    };
    for (const Row& row : rows)
        EXPECT_GE(Palette::ContrastRatio(row.a, row.b), 3.0f) << row.what;
    // The measure itself: black on white is 21:1 and a colour against itself 1:1.
    EXPECT_NEAR(Palette::ContrastRatio(Color(0, 0, 0, 1), Color(1, 1, 1, 1)), 21.0f, 1e-3f);
    EXPECT_NEAR(Palette::ContrastRatio(Palette::Ball, Palette::Ball), 1.0f, 1e-6f);
}

// Expects "#RRGGBB". Channel i starts at 1 + 2 * i, so in "#FF8000" channel 1 reads "80", which is
// 128 / 255 or about 0.502. Shorter text can make substr or stoi throw, so the caller checks the
// length first.
Color FromHex(const std::string& hex) {
    const auto channel = [&](int i) {
        return static_cast<float>(std::stoi(hex.substr(1 + 2 * i, 2), nullptr, 16)) / 255.0f;
    };
    return Color(channel(0), channel(1), channel(2), 1.0f);
}

// The first "color" string found anywhere below `node`.
std::string FirstColour(const nlohmann::ordered_json& node) {
    // The search goes depth first in file order, which ordered_json keeps; a nested colour in an
    // earlier member wins over a direct "color" that comes later.
    if (node.is_object()) {
        for (const auto& [key, value] : node.items()) {
            if (key == "color" && value.is_string())
                return value.get<std::string>();
            if (std::string found = FirstColour(value); !found.empty())
                return found;
        }
    } else if (node.is_array()) {
        for (const auto& value : node)
            if (std::string found = FirstColour(value); !found.empty())
                return found;
    }
    // Empty means that nothing was found; the caller's check for seven characters turns that into
    // a failure.
    return "";
}

// The content must draw with the colours whose contrast is checked above.
TEST(Palette, TheFloorBallHeartAndLabelPrefabsUseThePalettesColours) {
    const char* assets = std::getenv("DODGEBALL_ASSETS");
    // Without the variable the path is relative to the working directory.
    const std::string root = assets != nullptr ? assets : "assets";
    struct Row {
        const char* prefab;
        Color expected;
    };
    const Row rows[] = {
        {"Arena/Floor", Palette::CourtFloor},
        {"Ball", Palette::Ball},
        {"HeartImage", Palette::Heart},
        {"ScoreText", Palette::Label},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.prefab);
        std::ifstream in(root + "/Resources/Prefabs/" + row.prefab + ".json");
        // Stops before parsing, since parsing an unopened stream would throw instead of naming the
        // prefab.
        ASSERT_TRUE(in) << "missing prefab";
        const std::string hex = FirstColour(nlohmann::ordered_json::parse(in));
        ASSERT_EQ(hex.size(), 7u) << hex;
        const Color c = FromHex(hex);
        // One step of a channel is 1 / 255, about 0.0039. Rounding to the nearest step is off by
        // at most 0.002 and passes; a whole step does not.
        EXPECT_NEAR(c.r, row.expected.r, 0.003f) << hex;
        EXPECT_NEAR(c.g, row.expected.g, 0.003f) << hex;
        EXPECT_NEAR(c.b, row.expected.b, 0.003f) << hex;
    }
}

}  // namespace
