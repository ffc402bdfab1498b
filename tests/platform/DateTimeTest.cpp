/*
 * Checks the date type's text forms, zone conversions, calendar arithmetic and clock. A value is a
 * count of ticks of 100 ns from the start of year 1 plus a kind, and the zone matters only when a
 * local value is converted or written with its offset. The zone comes from the process-wide TZ
 * variable, so tests whose results depend on it set up a LocalZone before they convert, write or
 * parse. The parser is tested against both writers, the fixed seven-digit form and the shorter
 * JSON form.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <stdexcept>

#include "engine/platform/DateTime.h"
#include "engine/platform/FormatError.h"
#include "tests/platform/PlatformTestSupport.h"

using engine::DateTime;
using engine::DateTimeKind;
using engine::FormatError;
using engine::TimeSpan;

namespace {

// Zone rules written out in POSIX form, so the tests do not depend on the machine's zone files.
constexpr const char* kBerlin = "CET-1CEST,M3.5.0,M10.5.0/3";
// POSIX offsets count westward, so EST5 is UTC-5. Summer time runs from the second Sunday of March
// to the first Sunday of November.
constexpr const char* kNewYork = "EST5EDT,M3.2.0,M11.1.0";
// The minus sign means east of Greenwich, UTC+5:30, and no summer time is given.
constexpr const char* kKolkata = "IST-5:30";

/// Runs a test in a given local zone and puts the previous one back afterwards.
class LocalZone {
public:
    // The member is initialised before the body runs, so tzset already sees the new TZ value.
    explicit LocalZone(const char* rule) : env("TZ", std::string(rule)) { ::tzset(); }
    ~LocalZone() { ::tzset(); }

private:
    platform_test::ScopedEnv env;
};

DateTime At(int year, int month, int day, int hour, int minute, int second, std::int64_t fractionTicks,
            DateTimeKind kind) {
    // The constructor takes whole seconds only, so the fraction is added as ticks: 1'230'000 of
    // them are 0.123 s.
    return DateTime(year, month, day, hour, minute, second, kind).AddTicks(fractionTicks);
}

}  // namespace

TEST(DateTimeText, WritesSevenFractionDigitsAndTheSuffixOfItsKind) {
    LocalZone zone(kBerlin);
    struct Case {
        DateTime value;
        // Keeps seven fraction digits even when they are zero. The suffix is Z for UTC, an offset
        // for local time and nothing for an unspecified kind.
        const char* roundTrip;
        // Same instant and suffix, but trailing zeros are dropped, and the point with them when no
        // fraction is left.
        const char* json;
    };
    // In the Berlin zone the March value gets +01:00 and the July value +02:00. The last two rows
    // are the ends of the range, tick 0 and kMaxTicks.
    const Case cases[] = {
        {At(2024, 3, 5, 14, 7, 9, 1'230'000, DateTimeKind::Utc), "2024-03-05T14:07:09.1230000Z",
         "2024-03-05T14:07:09.123Z"},
        {At(2024, 3, 5, 15, 7, 9, 1'230'000, DateTimeKind::Local), "2024-03-05T15:07:09.1230000+01:00",
         "2024-03-05T15:07:09.123+01:00"},
        {At(2024, 7, 1, 12, 0, 0, 0, DateTimeKind::Local), "2024-07-01T12:00:00.0000000+02:00",
         "2024-07-01T12:00:00+02:00"},
        {At(2024, 3, 5, 14, 7, 9, 1'230'000, DateTimeKind::Unspecified), "2024-03-05T14:07:09.1230000",
         "2024-03-05T14:07:09.123"},
        {At(2024, 2, 29, 23, 59, 59, 9'999'999, DateTimeKind::Utc), "2024-02-29T23:59:59.9999999Z",
         "2024-02-29T23:59:59.9999999Z"},
        {At(2000, 1, 1, 0, 0, 0, 1, DateTimeKind::Utc), "2000-01-01T00:00:00.0000001Z", "2000-01-01T00:00:00.0000001Z"},
        {At(1999, 12, 31, 8, 5, 3, 5'000'000, DateTimeKind::Utc), "1999-12-31T08:05:03.5000000Z",
         "1999-12-31T08:05:03.5Z"},
        {DateTime(), "0001-01-01T00:00:00.0000000", "0001-01-01T00:00:00"},
        {DateTime(DateTime::kMaxTicks, DateTimeKind::Utc), "9999-12-31T23:59:59.9999999Z",
         "9999-12-31T23:59:59.9999999Z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.roundTrip);
        EXPECT_EQ(c.value.ToRoundTripString(), c.roundTrip);
        EXPECT_EQ(c.value.ToIsoJsonString(), c.json);
    }
}

TEST(DateTimeText, ALocalValueCarriesTheMachineZoneOffsetInForceAtItsTime) {
    struct Case {
        const char* zone;
        DateTime value;
        const char* text;
    };
    const Case cases[] = {
        {kNewYork, At(2024, 1, 15, 9, 30, 0, 0, DateTimeKind::Local), "2024-01-15T09:30:00.0000000-05:00"},
        {kNewYork, At(2024, 6, 15, 9, 30, 0, 0, DateTimeKind::Local), "2024-06-15T09:30:00.0000000-04:00"},
        {kKolkata, At(2024, 6, 15, 9, 30, 0, 0, DateTimeKind::Local), "2024-06-15T09:30:00.0000000+05:30"},
        {"UTC0", At(2024, 6, 15, 9, 30, 0, 0, DateTimeKind::Local), "2024-06-15T09:30:00.0000000+00:00"},
        // Clocks go back at 03:00 CEST: 02:30 happens twice and is read as the later, standard-time one.
        {kBerlin, At(2024, 10, 27, 2, 30, 0, 0, DateTimeKind::Local), "2024-10-27T02:30:00.0000000+01:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The values were built before this zone was set, so a local value stores only its clock
        // reading and the offset is worked out when the text is written.
        LocalZone zone(c.zone);
        EXPECT_EQ(c.value.ToRoundTripString(), c.text);
    }
}

TEST(DateTimeText, RoundTripsRestoreTicksAndKindExactly) {
    for (const char* rule : {kBerlin, kNewYork, kKolkata}) {
        LocalZone zone(rule);
        for (const DateTimeKind kind : {DateTimeKind::Utc, DateTimeKind::Local, DateTimeKind::Unspecified}) {
            // Picked around edges: the last tick before Berlin's clocks jump forward, the repeated
            // 02:30 and the 03:00 after it in October, a time at the lower end of a signed 32-bit
            // Unix time, and one beyond its upper end in a century year that is no leap year.
            const DateTime values[] = {
                At(2024, 3, 5, 14, 7, 9, 1'230'000, kind),   At(2024, 7, 1, 0, 0, 0, 1, kind),
                At(2024, 3, 31, 1, 59, 59, 9'999'999, kind), At(2024, 10, 27, 2, 30, 0, 0, kind),
                At(2024, 10, 27, 3, 0, 0, 0, kind),          At(1970, 1, 1, 0, 0, 0, 0, kind),
                At(1901, 12, 13, 20, 45, 52, 0, kind),       At(2100, 2, 28, 23, 0, 0, 4'200'000, kind),
            };
            for (const DateTime& value : values) {
                const std::string text = value.ToRoundTripString();
                SCOPED_TRACE(std::string(rule) + " " + text);
                const DateTime back = DateTime::ParseRoundTrip(text);
                EXPECT_EQ(back.Ticks(), value.Ticks());
                EXPECT_EQ(back.Kind(), kind);
                // The same parser must accept the JSON form, with its shortened or absent
                // fraction.
                const DateTime fromJson = DateTime::ParseRoundTrip(value.ToIsoJsonString());
                EXPECT_EQ(fromJson.Ticks(), value.Ticks());
                EXPECT_EQ(fromJson.Kind(), kind);
            }
        }
    }
}

TEST(DateTimeText, AnOffsetFromAnotherZoneIsConvertedToTheMachineLocalTime) {
    LocalZone zone(kBerlin);
    // A numeric offset gives a local value even when it is +00:00; only Z gives UTC. 14:07 at
    // +00:00 is 15:07 in Berlin's winter.
    const DateTime fromUtcOffset = DateTime::ParseRoundTrip("2024-03-05T14:07:09.1230000+00:00");
    EXPECT_EQ(fromUtcOffset.Kind(), DateTimeKind::Local);
    EXPECT_EQ(fromUtcOffset.Ticks(), At(2024, 3, 5, 15, 7, 9, 1'230'000, DateTimeKind::Local).Ticks());

    // 20:00 at -04:00 is midnight UTC, which is 02:00 of the next day in Berlin's summer.
    const DateTime fromNewYork = DateTime::ParseRoundTrip("2024-07-01T20:00:00-04:00");
    EXPECT_EQ(fromNewYork.Kind(), DateTimeKind::Local);
    EXPECT_EQ(fromNewYork.ToRoundTripString(), "2024-07-02T02:00:00.0000000+02:00");

    const DateTime utc = DateTime::ParseRoundTrip("2024-03-05T14:07:09.5Z");
    EXPECT_EQ(utc.Kind(), DateTimeKind::Utc);
    // A short fraction is filled up on the right: .5 means 5'000'000 ticks, not 5.
    EXPECT_EQ(utc.Ticks(), At(2024, 3, 5, 14, 7, 9, 5'000'000, DateTimeKind::Utc).Ticks());
}

TEST(DateTimeText, RejectsMalformedTextWithAnErrorNamingTheTextAndTheForm) {
    // Most rows break the form or a field's range. The last two are well formed, but taking off
    // their offset leads one hour past the last tick or one hour before the first.
    const char* bad[] = {
        "",
        "2024-03-05",
        "2024-03-05 14:07:09",
        "24-03-05T14:07:09",
        "2024-3-05T14:07:09",
        "2024-13-01T00:00:00",
        "2023-02-29T00:00:00",
        "2024-04-31T00:00:00",
        "0000-01-01T00:00:00",
        "2024-03-05T24:00:00",
        "2024-03-05T14:60:00",
        "2024-03-05T14:07:60",
        "2024-03-05T14:07:09.",
        "2024-03-05T14:07:09.12345678Z",
        "2024-03-05T14:07:09Zjunk",
        "2024-03-05T14:07:09z",
        "2024-03-05T14:07:09+1:00",
        "2024-03-05T14:07:09+0100",
        "2024-03-05T14:07:09+15:00",
        "2024-03-05T14:07:09+01:60",
        "2024-03-05T14:07:09+01:00 ",
        "9999-12-31T23:59:59.9999999-01:00",
        "0001-01-01T00:00:00+01:00",
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        // The two entry points must agree on what is malformed: this one returns an empty result
        // where the other throws.
        EXPECT_FALSE(DateTime::TryParseRoundTrip(text).has_value());
        try {
            DateTime::ParseRoundTrip(text);
            // Reached only when nothing was thrown. An exception of another type is not caught
            // here and fails the test as well.
            ADD_FAILURE() << "parsed";
        } catch (const FormatError& e) {
            const std::string message = e.what();
            // The input appears in quotes, so even the empty text can be recognised in the
            // message.
            EXPECT_NE(message.find(std::string("\"") + text + "\""), std::string::npos) << message;
            EXPECT_NE(message.find("expected yyyy-MM-ddTHH:mm:ss.fffffff"), std::string::npos) << message;
        }
    }
}

TEST(DateTimeKinds, ConversionsFollowTheZoneAndTreatUnspecifiedAsTheOtherSide) {
    LocalZone zone(kBerlin);
    const DateTime winterUtc(2024, 1, 10, 12, 0, 0, DateTimeKind::Utc);
    const DateTime summerUtc(2024, 7, 10, 12, 0, 0, DateTimeKind::Utc);
    // Noon UTC is 13:00 in Berlin's winter and 14:00 in its summer, so the offset depends on the
    // date.
    EXPECT_EQ(winterUtc.ToLocalTime().Hour(), 13);
    EXPECT_EQ(winterUtc.ToLocalTime().Kind(), DateTimeKind::Local);
    EXPECT_EQ(summerUtc.ToLocalTime().Hour(), 14);
    EXPECT_EQ(summerUtc.ToLocalTime().ToUniversalTime().Ticks(), summerUtc.Ticks());
    // A value that is already UTC is returned unshifted.
    EXPECT_EQ(summerUtc.ToUniversalTime().Ticks(), summerUtc.Ticks());

    const DateTime unspecified(2024, 1, 10, 12, 0, 0);
    EXPECT_EQ(unspecified.ToUniversalTime().Hour(), 11);  // read as local
    EXPECT_EQ(unspecified.ToUniversalTime().Kind(), DateTimeKind::Utc);
    EXPECT_EQ(unspecified.ToLocalTime().Hour(), 13);  // read as UTC
    // SpecifyKind changes the label without moving the clock reading, unlike the two conversions
    // above.
    EXPECT_EQ(unspecified.SpecifyKind(DateTimeKind::Utc).Kind(), DateTimeKind::Utc);
    EXPECT_EQ(unspecified.SpecifyKind(DateTimeKind::Utc).Ticks(), unspecified.Ticks());
}

TEST(DateTimeKinds, ConversionsPastTheCalendarEdgesClampInsteadOfFailing) {
    // New York lies behind UTC, which pushes both values outward: tick 0 would become negative and
    // the last tick would pass the maximum. A zone ahead of UTC would move them inward and test
    // nothing.
    LocalZone zone(kNewYork);
    EXPECT_EQ(DateTime(0, DateTimeKind::Utc).ToLocalTime().Ticks(), 0);
    EXPECT_EQ(DateTime(DateTime::kMaxTicks, DateTimeKind::Local).ToUniversalTime().Ticks(), DateTime::kMaxTicks);
}

TEST(DateTimeParts, CalendarPartsAndArithmeticHoldAcrossLeapYearsAndTheRangeEnds) {
    const DateTime leapDay(2024, 2, 29, 23, 59, 58);
    EXPECT_EQ(leapDay.Year(), 2024);
    EXPECT_EQ(leapDay.Month(), 2);
    EXPECT_EQ(leapDay.Day(), 29);
    // Two seconds reach midnight and the rest stays as 250 ms. The day after 29 February is 1
    // March, so the step crosses a month as well.
    const DateTime next = leapDay + TimeSpan::FromSeconds(2.25);
    EXPECT_EQ(next.Year(), 2024);
    EXPECT_EQ(next.Month(), 3);
    EXPECT_EQ(next.Day(), 1);
    EXPECT_EQ(next.Millisecond(), 250);
    EXPECT_EQ(next - leapDay, TimeSpan::FromSeconds(2.25));
    EXPECT_EQ(DateTime(1, 1, 1, 0, 0, 0).Ticks(), 0);
    EXPECT_EQ(DateTime(1970, 1, 1, 0, 0, 0).Ticks(), DateTime::kUnixEpochTicks);
    // The constructor stops at whole seconds, so the last 9'999'999 ticks have to be added to
    // reach the maximum.
    EXPECT_EQ(DateTime(9999, 12, 31, 23, 59, 59).AddTicks(9'999'999).Ticks(), DateTime::kMaxTicks);
    EXPECT_EQ(DateTime(2000, 3, 1, 6, 30, 15).TimeOfDay(), TimeSpan(0, 6, 30, 15));

    EXPECT_THROW(DateTime(2023, 2, 29, 0, 0, 0), std::out_of_range);
    EXPECT_THROW(DateTime(2024, 13, 1, 0, 0, 0), std::out_of_range);
    EXPECT_THROW(DateTime(2024, 1, 1, 24, 0, 0), std::out_of_range);
    EXPECT_THROW(DateTime(-1), std::out_of_range);
    // Arithmetic past either end throws, whereas the zone conversions clamp.
    EXPECT_THROW(DateTime(DateTime::kMaxTicks).AddTicks(1), std::out_of_range);
    EXPECT_THROW(DateTime() - TimeSpan(1), std::out_of_range);
}

TEST(DateTimeParts, EqualityComparesTheClockReadingNotTheKind) {
    const DateTime utc(2024, 3, 5, 14, 0, 0, DateTimeKind::Utc);
    const DateTime local(2024, 3, 5, 14, 0, 0, DateTimeKind::Local);
    // The two usually mean different instants, yet they are equal because only ticks are compared.
    // Values of different kinds have to be converted before they are compared as moments in time.
    EXPECT_EQ(utc, local);
    EXPECT_LT(utc, utc.AddTicks(1));
}

TEST(DateTimeClock, NowReadsTheWallClockInItsKind) {
    const DateTime utc = DateTime::UtcNow();
    EXPECT_EQ(utc.Kind(), DateTimeKind::Utc);
    // Shifts the ticks to the Unix epoch and drops the fraction, to match the whole seconds of
    // std::time. The tolerance of 5 s leaves room for a slow machine between the two clock
    // readings.
    const std::int64_t unixSeconds = (utc.Ticks() - DateTime::kUnixEpochTicks) / TimeSpan::kTicksPerSecond;
    EXPECT_NEAR(static_cast<double>(unixSeconds), static_cast<double>(std::time(nullptr)), 5.0);
    EXPECT_EQ(DateTime::Now().Kind(), DateTimeKind::Local);
}
