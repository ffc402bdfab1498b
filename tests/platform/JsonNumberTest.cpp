/*
 * Pins the text JsonNumber writes for float and double values and which JSON values its readers
 * accept. Written text is compared with exact strings or parsed back to the same bits. For
 * reading, nlohmann::ordered_json parses a short text first, and the reader then judges the type
 * and range of that value; a refusal is a FormatError, whose message starts with the path given by
 * the caller. NaN and the infinities travel as quoted strings in both directions.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>

#include "engine/platform/FormatError.h"
#include "engine/platform/JsonNumber.h"

using engine::FormatError;
using engine::JsonNumber;
using Json = nlohmann::ordered_json;

TEST(JsonNumberWriting, DoublesUseTheShortestTextAndAlwaysLookLikeFloats) {
    struct Case {
        double value;
        const char* text;
    };
    // The choice between plain and exponent form depends on the significant digits as well as the
    // size. 1e15 and 1234567890123456.8 both have 16 digits before the point, but the first has
    // one significant digit and becomes 1E+15, while the second has 17 and stays plain. On the
    // small side 0.0001 is plain and 0.00001 becomes 1E-05. NaN and the infinities are quoted
    // because JSON has no number for them.
    const Case cases[] = {
        {1.0, "1.0"},
        {0.1, "0.1"},
        {-2.5, "-2.5"},
        {0.0, "0.0"},
        {-0.0, "-0.0"},
        {100.0, "100.0"},
        {123456.789, "123456.789"},
        {0.30000000000000004, "0.30000000000000004"},
        {1e14, "100000000000000.0"},
        {123456789012345.0, "123456789012345.0"},
        {1e15, "1E+15"},
        {1e20, "1E+20"},
        {1.5e20, "1.5E+20"},
        {-1e20, "-1E+20"},
        {1234567890123456.8, "1234567890123456.8"},
        {123456789012345680.0, "1.2345678901234568E+17"},
        {0.0001, "0.0001"},
        {0.00012, "0.00012"},
        {0.00001, "1E-05"},
        {1.5e-5, "1.5E-05"},
        {1e-100, "1E-100"},
        {DBL_MAX, "1.7976931348623157E+308"},
        {5e-324, "5E-324"},
        {std::numeric_limits<double>::quiet_NaN(), "\"NaN\""},
        {std::numeric_limits<double>::infinity(), "\"Infinity\""},
        {-std::numeric_limits<double>::infinity(), "\"-Infinity\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(JsonNumber::Format(c.value), c.text);
    }
}

TEST(JsonNumberWriting, FloatsUseTheShortestTextOfTheFloatItself) {
    struct Case {
        float value;
        const char* text;
    };
    // Widening to double first would give 0.3333333432674408 for a third instead of 0.33333334.
    // Exponents start earlier than for doubles: 1e7f has 8 digits before the point but one
    // significant digit, so it becomes 1E+07, while 16777216 has 8 significant digits and stays
    // plain.
    const Case cases[] = {
        {0.1f, "0.1"},
        {1.0f, "1.0"},
        {1.0f / 3.0f, "0.33333334"},
        {1234567.0f, "1234567.0"},
        {16777216.0f, "16777216.0"},
        {1e7f, "1E+07"},
        {-2.5e-5f, "-2.5E-05"},
        {FLT_MAX, "3.4028235E+38"},
        {1e-45f, "1E-45"},
        {-0.0f, "-0.0"},
        {std::numeric_limits<float>::quiet_NaN(), "\"NaN\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(JsonNumber::Format(c.value), c.text);
    }
}

TEST(JsonNumberWriting, EveryFiniteValueReadsBackToTheSameBits) {
    // Random bit patterns cover every exponent; a fixed seed keeps the run repeatable.
    std::mt19937_64 random(20240305);
    for (int i = 0; i < 20000; ++i) {
        const double d = std::bit_cast<double>(random());
        const float f = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        if (std::isfinite(d)) {
            const std::string text = JsonNumber::Format(d);
            // Compares bits, not values: -0.0 equals 0.0, so a lost sign would go unnoticed.
            ASSERT_EQ(std::bit_cast<std::uint64_t>(std::strtod(text.c_str(), nullptr)), std::bit_cast<std::uint64_t>(d))
                << text;
            // Without a point or an exponent a JSON parser would take the text for an integer.
            ASSERT_NE(text.find_first_of(".E"), std::string::npos) << text;
        }
        if (std::isfinite(f)) {
            const std::string text = JsonNumber::Format(f);
            ASSERT_EQ(std::bit_cast<std::uint32_t>(std::strtof(text.c_str(), nullptr)), std::bit_cast<std::uint32_t>(f))
                << text;
        }
    }
}

TEST(JsonNumberWriting, AppendAddsToWhatIsAlreadyThere) {
    std::string text = "[";
    JsonNumber::Append(text, 2.0);
    text += ',';
    JsonNumber::Append(text, 0.5f);
    EXPECT_EQ(text, "[2.0,0.5");
}

TEST(JsonNumberReading, ThirtyTwoBitIntegersAcceptOnlyIntegerTokensInRange) {
    struct Case {
        const char* json;
        std::int32_t value;   // when ok
        const char* problem;  // nullptr when ok
    };
    // The token decides, not the value: 1.0 is whole but is refused as a float. 1e2 shows up as
    // 100.0 because the message prints the parsed number, not the source text.
    // 18446744073709551615 fits only an unsigned 64-bit value, so the range check has to cover
    // that type too.
    const Case cases[] = {
        {"5", 5, nullptr},
        {"-2147483648", INT32_MIN, nullptr},
        {"2147483647", INT32_MAX, nullptr},
        {"2147483648", 0, "2147483648 is outside the 32-bit integer range"},
        {"-2147483649", 0, "-2147483649 is outside the 32-bit integer range"},
        {"18446744073709551615", 0, "outside the 32-bit integer range"},
        {"1.0", 0, "1.0 is not a valid integer"},
        {"1.5", 0, "1.5 is not a valid integer"},
        {"1e2", 0, "100.0 is not a valid integer"},
        {"\"5\"", 0, "the string \"5\" is not a valid integer"},
        {"null", 0, "null is not a valid integer"},
        {"true", 0, "boolean is not a valid integer"},
        {"[1]", 0, "array is not a valid integer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const Json value = Json::parse(c.json);
        if (c.problem == nullptr) {
            EXPECT_EQ(JsonNumber::ReadInt32(value, "Level"), c.value);
            continue;
        }
        try {
            JsonNumber::ReadInt32(value, "record.Level");
            ADD_FAILURE() << "accepted";
        } catch (const FormatError& e) {
            const std::string message = e.what();
            EXPECT_EQ(message.rfind("record.Level: ", 0), 0u) << message;
            EXPECT_NE(message.find(c.problem), std::string::npos) << message;
        }
    }
}

TEST(JsonNumberReading, WideIntegersRoundFloatsHalfToEven) {
    struct Case {
        const char* json;
        std::int64_t value;
    };
    // A half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4. 9007199254740993 is 2^53 +
    // 1, which a double cannot hold, so integer tokens must not pass through one.
    const Case signedCases[] = {
        {"2.5", 2},
        {"3.5", 4},
        {"-2.5", -2},
        {"-3.5", -4},
        {"0.5", 0},
        {"1.4999", 1},
        {"1.5001", 2},
        {"-0.4", 0},
        {"9007199254740993", 9007199254740993},
        {"-9223372036854775808", INT64_MIN},
    };
    for (const Case& c : signedCases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(JsonNumber::ReadInt64(Json::parse(c.json), "x"), c.value);
    }
    EXPECT_EQ(JsonNumber::ReadUInt64(Json::parse("1.5"), "x"), 2u);
    EXPECT_EQ(JsonNumber::ReadUInt64(Json::parse("18446744073709551615"), "x"), UINT64_MAX);
    // Rounding comes before the range check: -0.4 becomes 0 and passes, while -0.6 below becomes
    // -1 and is refused.
    EXPECT_EQ(JsonNumber::ReadUInt64(Json::parse("-0.4"), "x"), 0u);

    for (const char* outside : {"9.3e18", "-9.3e18", "9223372036854775808", "\"1\"", "null"}) {
        SCOPED_TRACE(outside);
        EXPECT_THROW(JsonNumber::ReadInt64(Json::parse(outside), "x"), FormatError);
    }
    for (const char* outside : {"-1", "-0.6", "1.9e19", "true"}) {
        SCOPED_TRACE(outside);
        EXPECT_THROW(JsonNumber::ReadUInt64(Json::parse(outside), "x"), FormatError);
    }
}

TEST(JsonNumberReading, FloatsTakeIntegersAndTheWriterSpecialStrings) {
    EXPECT_EQ(JsonNumber::ReadDouble(Json::parse("3"), "x"), 3.0);
    EXPECT_EQ(JsonNumber::ReadFloat(Json::parse("-7"), "x"), -7.0f);
    EXPECT_EQ(JsonNumber::ReadFloat(Json::parse("0.1"), "x"), 0.1f);
    EXPECT_TRUE(std::isnan(JsonNumber::ReadDouble(Json::parse("\"NaN\""), "x")));
    EXPECT_EQ(JsonNumber::ReadFloat(Json::parse("\"Infinity\""), "x"), std::numeric_limits<float>::infinity());
    EXPECT_EQ(JsonNumber::ReadDouble(Json::parse("\"-Infinity\""), "x"), -std::numeric_limits<double>::infinity());
    // As a double this is slightly above FLT_MAX but rounds to it as a float, so a plain
    // comparison of the double with FLT_MAX would refuse it.
    EXPECT_EQ(JsonNumber::ReadFloat(Json::parse("3.4028235e38"), "x"), FLT_MAX);

    for (const char* bad : {"\"nan\"", "\"1.5\"", "null", "false", "{}"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(JsonNumber::ReadDouble(Json::parse(bad), "x"), FormatError);
    }
    try {
        // 1e39 is a valid double, so parsing succeeds and the refusal comes from ReadFloat.
        JsonNumber::ReadFloat(Json::parse("1e39"), "speed");
        ADD_FAILURE() << "accepted";
    } catch (const FormatError& e) {
        EXPECT_STREQ(e.what(), "speed: 1E+39 is outside the 32-bit float range");
    }
}
