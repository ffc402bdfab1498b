/*
 * Checks how preferences are turned into stored integers and texts, and how they are read back. A
 * test opens an empty in-memory store, writes through KelHostPrefs or KelEnumExt, and inspects the
 * raw entry through the store itself; other cases plant a raw entry and read it through the
 * helpers. The helpers take no store argument, so a store must be opened before they are called.
 * Checking the raw form as well as the round trip catches a format change that reading and writing
 * would both follow.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <functional>
#include <optional>
#include <string>

#include "engine/platform/FormatError.h"
#include "engine/platform/PreferenceStore.h"
#include "game/foundation/KelEnumExt.h"
#include "game/foundation/KelHostPrefs.h"
#include "game/foundation/VexHostPrefKeys.h"

using engine::DateTime;
using engine::DateTimeKind;
using engine::TimeSpan;

/// Flags for the enumeration encodings.
enum class TestPaint : int { None = 0, Red = 1, Green = 2, Blue = 4 };
// The names listed here are the ones that appear in stored text, so renaming a member changes what
// is written and which old texts can be read.
ENGINE_FLAGS(TestPaint, None, Red, Green, Blue);

namespace {

// Opening a new store for each case keeps an entry left by the previous one from hiding a missing
// write. The helpers' writes show up through the returned reference.
engine::PreferenceStore& FreshStore() {
    return engine::PreferenceStore::OpenInMemory();
}

/// Puts the machine in a zone one hour east of UTC (no tz database needed) for one test.
class CentralEuropeanTime {
public:
    // POSIX counts offsets westward, so CET-1 means UTC+1. The rules after it start summer time on
    // the last Sunday of March and end it on the last Sunday of October. tzset makes the C library
    // take up the new value. The old setting is copied into a string first, since setenv may
    // invalidate the pointer from getenv.
    CentralEuropeanTime() {
        if (const char* tz = std::getenv("TZ"))
            previous = tz;
        ::setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
        ::tzset();
    }
    // TZ belongs to the whole process, so it is put back for the tests that follow.
    ~CentralEuropeanTime() {
        if (previous)
            ::setenv("TZ", previous->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

private:
    // Empty when TZ was not set at all; the destructor then removes the variable instead of
    // setting it to some text.
    std::optional<std::string> previous;
};

TEST(KelHostPrefsTest, ABoolReadsTheStoredIntegerAndTheDefaultOnlyWhenTheKeyIsAbsent) {
    struct Case {
        const char* what;
        std::function<void(engine::PreferenceStore&)> store;
        bool defaultValue;
        bool expected;
    };
    // Any nonzero integer, negative ones too, reads as true. In the last case the key exists but
    // holds a text, so the default of true is not used and the result is false.
    const Case cases[] = {
        {"absent, default true", [](auto&) {}, true, true},
        {"absent, default false", [](auto&) {}, false, false},
        {"0 with default true", [](auto& s) { s.SetInt("flag", 0); }, true, false},
        {"5", [](auto& s) { s.SetInt("flag", 5); }, false, true},
        {"-1", [](auto& s) { s.SetInt("flag", -1); }, false, true},
        {"a text of another kind", [](auto& s) { s.SetString("flag", "1"); }, true, false},
    };
    for (const Case& c : cases) {
        engine::PreferenceStore& store = FreshStore();
        c.store(store);
        EXPECT_EQ(KelHostPrefs::GetBool("flag", c.defaultValue), c.expected) << c.what;
    }
    engine::PreferenceStore& store = FreshStore();
    KelHostPrefs::SetBool("flag", true);
    // The default of 99 would show up if SetBool had written nothing or an entry that is not an
    // integer.
    EXPECT_EQ(store.GetInt("flag", 99), 1);
    KelHostPrefs::SetBool("flag", false);
    EXPECT_EQ(store.GetInt("flag", 99), 0);
}

TEST(KelHostPrefsTest, DateTimesAreStoredInTheRoundTripFormAndComeBackWithTheirKind) {
    // The zone must be in force before the cases are built and converted, because the offsets
    // expected for Local values depend on it.
    CentralEuropeanTime zone;
    struct Case {
        DateTime value;
        const char* stored;
    };
    // A tick is 100 ns, so 1'230'000 ticks are 0.123 s and a single tick fills the seventh
    // decimal. The ending carries the kind: Z for Utc, an offset for Local, nothing for a value
    // without a kind. The same zone gives +01:00 in January and +02:00 in July.
    const Case cases[] = {
        {DateTime(2024, 3, 5, 14, 7, 9, DateTimeKind::Utc).AddTicks(1'230'000), "2024-03-05T14:07:09.1230000Z"},
        {DateTime(2024, 1, 15, 10, 0, 0, DateTimeKind::Local), "2024-01-15T10:00:00.0000000+01:00"},
        {DateTime(2024, 7, 1, 8, 30, 0, DateTimeKind::Local), "2024-07-01T08:30:00.0000000+02:00"},
        {DateTime(2024, 3, 5, 14, 7, 9).AddTicks(1), "2024-03-05T14:07:09.0000001"},
    };
    for (const Case& c : cases) {
        engine::PreferenceStore& store = FreshStore();
        KelHostPrefs::SetDateTime("when", c.value);
        EXPECT_EQ(store.GetString("when"), c.stored);
        const DateTime back = KelHostPrefs::GetDateTime("when", DateTime());
        EXPECT_EQ(back.Ticks(), c.value.Ticks()) << c.stored;
        // The kind is compared on its own, so a value with the right ticks that lost its Utc or
        // Local mark still fails.
        EXPECT_EQ(back.Kind(), c.value.Kind()) << c.stored;
    }
    const DateTime fallback(2000, 1, 1, 0, 0, 0, DateTimeKind::Utc);
    FreshStore().SetString("when", "");
    EXPECT_EQ(KelHostPrefs::GetDateTime("when", fallback), fallback);
    EXPECT_EQ(KelHostPrefs::GetDateTime("absent", fallback), fallback);
}

TEST(KelHostPrefsTest, TimeSpansAreStoredInTheConstantForm) {
    struct Case {
        TimeSpan value;
        const char* stored;
    };
    // The day count appears only when there are whole days, and the seven decimals only when there
    // is a fraction of a second. Ninety minutes carry over into 01:30:00, and a minus sign stands
    // before the whole text.
    const Case cases[] = {
        {TimeSpan(1, 2, 3, 4), "1.02:03:04"},
        {TimeSpan::FromSeconds(1.5), "00:00:01.5000000"},
        {TimeSpan::FromSeconds(-1.25), "-00:00:01.2500000"},
        {TimeSpan::FromMinutes(90), "01:30:00"},
    };
    for (const Case& c : cases) {
        engine::PreferenceStore& store = FreshStore();
        KelHostPrefs::SetTimeSpan("wait", c.value);
        EXPECT_EQ(store.GetString("wait"), c.stored);
        EXPECT_EQ(KelHostPrefs::GetTimeSpan("wait", TimeSpan()), c.value) << c.stored;
    }
    FreshStore();
    EXPECT_EQ(KelHostPrefs::GetTimeSpan("wait", TimeSpan::FromSeconds(3)), TimeSpan::FromSeconds(3));
}

TEST(KelHostPrefsTest, EnumerationValuesAreStoredByNameAndReadByNameOrNumber) {
    engine::PreferenceStore& store = FreshStore();
    KelHostPrefs::SetEnum("paint", TestPaint::Green);
    EXPECT_EQ(store.GetString("paint"), "Green");
    // 5 is Red (1) plus Blue (4) and has no name of its own, so it is stored as the list of its
    // flags and must be put together again on reading.
    KelHostPrefs::SetEnum("paint", static_cast<TestPaint>(5));
    EXPECT_EQ(store.GetString("paint"), "Red, Blue");
    EXPECT_EQ(KelHostPrefs::GetEnum("paint", TestPaint::None), static_cast<TestPaint>(5));
    store.SetString("paint", "4");
    EXPECT_EQ(KelHostPrefs::GetEnum("paint", TestPaint::None), TestPaint::Blue);
    store.SetString("paint", "");
    EXPECT_EQ(KelHostPrefs::GetEnum("paint", TestPaint::Red), TestPaint::Red);
    // This overload gets the enumeration as a runtime description and works with plain integers,
    // for both the default and the result.
    EXPECT_EQ(KelHostPrefs::GetEnum("absent", engine::EnumOf<TestPaint>(), 2), 2);
}

TEST(KelHostPrefsTest, AKeyGivenAsAnEnumerationMemberIsStoredUnderItsName) {
    engine::PreferenceStore& store = FreshStore();
    // Keys are written as enumeration members here and looked up below by plain text, which fixes
    // the stored key to the member's name. Renaming a member would cut it off from entries already
    // saved.
    KelHostPrefs::SetInt(VexHostPrefKeys::CurrentLevel, 4);
    KelEnumExt::SetBool(VexHostPrefKeys::UnlockedMaxLevel, true);
    KelEnumExt::SetTimeSpan(VexHostPrefKeys::UserInfo, TimeSpan(0, 0, 0, 2));
    KelEnumExt::SetEnum(VexHostPrefKeys::LevelInfo, TestPaint::Blue);
    EXPECT_EQ(store.GetInt("CurrentLevel"), 4);
    EXPECT_EQ(store.GetInt("UnlockedMaxLevel"), 1);
    EXPECT_EQ(store.GetString("UserInfo"), "00:00:02");
    EXPECT_EQ(store.GetString("LevelInfo"), "Blue");
    EXPECT_EQ(KelEnumExt::GetInt(VexHostPrefKeys::CurrentLevel), 4);
    EXPECT_TRUE(KelEnumExt::GetBool(VexHostPrefKeys::UnlockedMaxLevel, false));
    EXPECT_EQ(KelEnumExt::GetEnum(VexHostPrefKeys::LevelInfo, TestPaint::None), TestPaint::Blue);
    EXPECT_TRUE(KelEnumExt::HasKey(VexHostPrefKeys::CurrentLevel));
    KelEnumExt::DeleteKey(VexHostPrefKeys::CurrentLevel);
    EXPECT_FALSE(store.HasKey("CurrentLevel"));
    EXPECT_EQ(KelEnumExt::GetInt(VexHostPrefKeys::CurrentLevel, 8), 8);
    // A key that is not an enumeration member, here an integer, becomes its decimal text.
    EXPECT_EQ(KelHostPrefs::KeyText(7), "7");
}

TEST(KelHostPrefsTest, ADamagedStoredTextFailsWithAnErrorNamingTheKeyAndTheTextAndChangesNothing) {
    struct Case {
        const char* stored;
        std::function<void()> read;
    };
    // One unknown name spoils a whole list, names are case-sensitive, and fields out of range,
    // such as month 13 or 99 minutes, are refused rather than carried over. 4294967297 is 2³² + 1,
    // so cutting it to 32 bits would give 1.
    const Case cases[] = {
        {"Purple", [] { KelHostPrefs::GetEnum("key", TestPaint::None); }},
        {"Red, Purple", [] { KelHostPrefs::GetEnum("key", TestPaint::None); }},
        {"red", [] { KelHostPrefs::GetEnum("key", TestPaint::None); }},
        {"4294967297", [] { KelHostPrefs::GetEnum("key", TestPaint::None); }},  // wraps to Red in an int
        {"yesterday", [] { KelHostPrefs::GetDateTime("key", DateTime()); }},
        {"2024-13-05T14:07:09.1230000Z", [] { KelHostPrefs::GetDateTime("key", DateTime()); }},
        {"soon", [] { KelHostPrefs::GetTimeSpan("key", TimeSpan()); }},
        {"1:99:00", [] { KelHostPrefs::GetTimeSpan("key", TimeSpan()); }},
    };
    for (const Case& c : cases) {
        engine::PreferenceStore& store = FreshStore();
        store.SetString("key", c.stored);
        // The exception is caught by hand because its message is examined as well; an error of
        // another type escapes this handler and fails the test.
        try {
            c.read();
            ADD_FAILURE() << c.stored << " was read without an error";
        } catch (const engine::FormatError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("preference \"key\""), std::string::npos) << message;
            EXPECT_NE(message.find(c.stored), std::string::npos) << message;
        }
        // A failed read must leave the damaged text in place, neither deleting it nor replacing it
        // with the default.
        EXPECT_EQ(store.GetString("key"), c.stored);
    }
}

}  // namespace
