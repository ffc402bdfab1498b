/*
 * Pins down how TimeSpan becomes text and is read back, how its factories round, and how its
 * arithmetic fails. The text tests run tables of cases through ToString, Parse and TryParse and
 * compare ticks, so a difference of a single tick shows. The unit tests cover the factories,
 * totals and signed parts, then inputs that must throw. The tests share no mutable state, so their
 * order does not matter.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "engine/platform/FormatError.h"
#include "engine/platform/TimeSpan.h"

using engine::FormatError;
using engine::TimeSpan;

namespace {

constexpr std::int64_t kSecond = TimeSpan::kTicksPerSecond;

}  // namespace

TEST(TimeSpanText, WritesTheConstantFormAndReadsItBack) {
    struct Case {
        TimeSpan span;
        const char* text;
    };
    // The fraction is either left out or written with seven digits, and the day part appears only
    // when it is not zero. In the 23:59:59 row, 999 ms are 9,990,000 ticks and 9,999 more make
    // 9,999,999, the last tick before the seconds would carry into a day.
    const Case cases[] = {
        {TimeSpan(1, 2, 3, 4), "1.02:03:04"},
        {TimeSpan::FromSeconds(1.5), "00:00:01.5000000"},
        {TimeSpan::FromSeconds(-1.25), "-00:00:01.2500000"},
        {TimeSpan::FromMinutes(90), "01:30:00"},
        {TimeSpan::Zero(), "00:00:00"},
        {TimeSpan(1), "00:00:00.0000001"},
        {TimeSpan(-1), "-00:00:00.0000001"},
        {TimeSpan::FromDays(-1), "-1.00:00:00"},
        {TimeSpan(-3, -4, -5, -6, -7), "-3.04:05:06.0070000"},
        {TimeSpan(0, 23, 59, 59, 999) + TimeSpan(9999), "23:59:59.9999999"},
        {TimeSpan::FromHours(24), "1.00:00:00"},
        {TimeSpan::FromDays(123456), "123456.00:00:00"},
        {TimeSpan::MaxValue(), "10675199.02:48:05.4775807"},
        {TimeSpan::MinValue(), "-10675199.02:48:05.4775808"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.span.ToString(), c.text);
        EXPECT_EQ(TimeSpan::Parse(c.text).Ticks(), c.span.Ticks());
    }
}

TEST(TimeSpanText, AlsoReadsShortFractionsMissingSecondsAndBareDays) {
    struct Case {
        const char* text;
        std::int64_t ticks;
    };
    // Digits after the point are decimal places, not a tick count, so .5 is 5,000,000 ticks. Two
    // fields mean hours and minutes, and a lone number means days. In "-0:00:01" the sign has to
    // survive an hour field of zero.
    const Case cases[] = {
        {"00:00:01.5", 15 * kSecond / 10},
        {"0:00:00.25", kSecond / 4},
        {"1:30", 90 * 60 * kSecond},
        {"1.02:03", TimeSpan(1, 2, 3, 0).Ticks()},
        {"5", 5 * TimeSpan::kTicksPerDay},
        {"-5", -5 * TimeSpan::kTicksPerDay},
        {"-0:00:01", -kSecond},
        {"00:00:00.0000001", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TimeSpan::Parse(c.text).Ticks(), c.ticks);
    }
}

TEST(TimeSpanText, RejectsAnythingElseWithAnErrorNamingTheText) {
    // Some rows have the right shape but a field out of range: hours stop at 23, minutes and
    // seconds at 59. "123456789" would be bare days, but more than the 10675199 that fit.
    const char* bad[] = {"",          "-",         "abc",       "1:",        "1:2:3:4",           "24:00:00",
                         "00:60:00",  "00:00:60",  "00:00:01.", "1.2.3",     "00:00:01.12345678", "123:00:00",
                         " 01:00:00", "01:00:00 ", "01:00:00Z", "+01:00:00", "10675200.00:00:00", "1..02:00:00",
                         "--1",       "01:-1:00",  "1.",        "123456789"};
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(TimeSpan::TryParse(text).has_value());
        try {
            TimeSpan::Parse(text);
            // Records a failure without leaving the loop, so the remaining texts are still tried.
            ADD_FAILURE() << "parsed";
        } catch (const FormatError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(std::string("\"") + text + "\""), std::string::npos) << message;
            EXPECT_NE(message.find("expected [-][d.]hh:mm:ss[.fffffff]"), std::string::npos) << message;
        }
    }
}

TEST(TimeSpanText, TheLongestNegativeLengthParsesButOneTickMoreDoesNot) {
    // The negative range reaches one tick further than the positive one. Building the positive
    // length first and negating it afterwards would overflow on this text.
    EXPECT_EQ(TimeSpan::Parse("-10675199.02:48:05.4775808"), TimeSpan::MinValue());
    EXPECT_FALSE(TimeSpan::TryParse("10675199.02:48:05.4775808").has_value());
    EXPECT_FALSE(TimeSpan::TryParse("-10675199.02:48:05.4775809").has_value());
}

TEST(TimeSpanUnits, FromFunctionsRoundToTheNearestTickAndTotalsGiveFractions) {
    EXPECT_EQ(TimeSpan::FromMilliseconds(1.5).Ticks(), 15'000);
    // A tick is 0.0000001 s, so this is 0.6 of a tick and rounds to 1, while 0.4 of a tick below
    // gives 0. Truncation would return 0 for both.
    EXPECT_EQ(TimeSpan::FromSeconds(0.00000006).Ticks(), 1);
    EXPECT_EQ(TimeSpan::FromSeconds(-0.00000006).Ticks(), -1);
    EXPECT_EQ(TimeSpan::FromSeconds(0.00000004).Ticks(), 0);
    EXPECT_EQ(TimeSpan::FromHours(1.5), TimeSpan::FromMinutes(90));
    EXPECT_EQ(TimeSpan::FromDays(0.5), TimeSpan::FromHours(12));

    const TimeSpan span = TimeSpan::FromSeconds(5400.25);
    EXPECT_DOUBLE_EQ(span.TotalSeconds(), 5400.25);
    EXPECT_DOUBLE_EQ(span.TotalMilliseconds(), 5400250.0);
    EXPECT_DOUBLE_EQ(span.TotalMinutes(), 90.00416666666666);
    EXPECT_DOUBLE_EQ(span.TotalHours(), 1.5000694444444444);
    EXPECT_DOUBLE_EQ(TimeSpan::FromHours(36).TotalDays(), 1.5);
}

TEST(TimeSpanUnits, PartsOfANegativeLengthAreAllNegative) {
    // Each part carries the sign, so the parts add up to the length without borrowing from the
    // days.
    const TimeSpan span(-1, -2, -3, -4, -5);
    EXPECT_EQ(span.Days(), -1);
    EXPECT_EQ(span.Hours(), -2);
    EXPECT_EQ(span.Minutes(), -3);
    EXPECT_EQ(span.Seconds(), -4);
    EXPECT_EQ(span.Milliseconds(), -5);
    EXPECT_EQ((-span).ToString(), "1.02:03:04.0050000");
}

TEST(TimeSpanUnits, OverflowAndNaNAreReportedInsteadOfWrapping) {
    // NaN compares false with everything, so a plain range comparison could miss it; it has its
    // own exception type.
    EXPECT_THROW(TimeSpan::FromSeconds(std::nan("")), std::invalid_argument);
    EXPECT_THROW(TimeSpan::FromDays(1e300), std::overflow_error);
    EXPECT_THROW(TimeSpan::FromMilliseconds(-INFINITY), std::overflow_error);
    EXPECT_THROW(TimeSpan::MaxValue() + TimeSpan(1), std::overflow_error);
    EXPECT_THROW(TimeSpan::MinValue() - TimeSpan(1), std::overflow_error);
    // The smallest value has no positive counterpart in 64 bits.
    EXPECT_THROW(-TimeSpan::MinValue(), std::overflow_error);
    // Evaluated from the left, so the sum touches the maximum but never passes it.
    EXPECT_EQ((TimeSpan::MaxValue() - TimeSpan(1) + TimeSpan(1)), TimeSpan::MaxValue());
}
