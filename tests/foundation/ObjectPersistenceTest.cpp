/*
 * Checks how records become JSON text in the preferences and come back. SetObject and GetObject
 * take a key from VexHostPrefKeys and work on the store that FreshStore opened, while the tests
 * look at the same store through plain strings; two tests call KelJson directly instead. The
 * record types above the tests cover plain fields, accessor pairs and the supported member kinds.
 * A store must be opened before the first SetObject or GetObject of a test, so that nothing
 * carries over from an earlier one.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/FormatError.h"
#include "engine/platform/PreferenceStore.h"
#include "game/foundation/KelEnumExt.h"
#include "game/foundation/KelJson.h"
#include "game/foundation/VexHostPrefKeys.h"

using engine::DateTime;
using engine::DateTimeKind;
using engine::TimeSpan;

/// A record of the level record's shape, with plain fields.
struct TestLevelRecord {
    int CurrentLevelIndex = 0;
    int FakeLevelIndex = 0;
    // The listed names are also the JSON names, and their order here is the order in the written
    // text. A member missing from the stored text keeps its initial value above.
    KEL_JSON_FIELDS(TestLevelRecord, CurrentLevelIndex, FakeLevelIndex)
};

/// A record of the user record's shape, with a read/write property for a text that may be none.
class TestUserRecord {
public:
    std::optional<std::string> UserName() const { return userName; }
    void SetUserName(std::optional<std::string> value) { userName = std::move(value); }
    // Does by hand what KEL_JSON_FIELDS does for plain fields: it ties the JSON name to a getter
    // and a setter, so the private text is read and written through them.
    static auto KelJsonMembers() {
        return std::make_tuple(KelJsonMember("UserName", &TestUserRecord::UserName, &TestUserRecord::SetUserName));
    }

private:
    std::optional<std::string> userName;
};

// Angry is 3 although it comes second, so the written 3 can only be the value and not the
// position.
enum class TestMood : int { Calm = 0, Angry = 3 };
ENGINE_ENUM(TestMood, Calm, Angry);

/// One member of every kind the JSON layer writes.
struct TestEverythingRecord {
    bool on = true;
    std::int32_t count = -3;
    std::int64_t big = 5'000'000'000;
    float speed = 1.0f;
    double ratio = 0.1;
    // Mixes characters that need escaping with ones that may stay: quotes, a backslash, a line
    // feed, the control character 1, U+2028 as its three UTF-8 bytes, and é. The blanks after \x01
    // and \xa8 also end those hex escapes, which would otherwise take in any hex digits that
    // follow.
    std::string text = "say \"hi\"\\\n\x01 \xe2\x80\xa8 é";
    TestMood mood = TestMood::Angry;
    // The added ticks make 123 milliseconds, written as the ".123" before the Z. The Utc kind is
    // what gives the Z.
    DateTime when = DateTime(2024, 3, 5, 14, 7, 9, DateTimeKind::Utc).AddTicks(1'230'000);
    TimeSpan wait = TimeSpan::FromSeconds(1.5);
    std::optional<int> maybe;
    // Not empty on purpose: only a list with an item of its own shows whether stored items replace
    // it or follow it.
    std::vector<int> list = {1};
    TestLevelRecord inner;
    KEL_JSON_FIELDS(TestEverythingRecord, on, count, big, speed, ratio, text, mood, when, wait, maybe, list, inner)
};

namespace {

// The returned reference serves for direct checks. The calls under test are not handed a store and
// use the one opened here.
engine::PreferenceStore& FreshStore() {
    return engine::PreferenceStore::OpenInMemory();
}

TEST(ObjectPersistenceTest, SetObjectStoresTheRecordAsOneCompactLineUnderTheMembersName) {
    engine::PreferenceStore& store = FreshStore();
    TestLevelRecord record;
    record.CurrentLevelIndex = 3;
    record.FakeLevelIndex = 7;
    KelEnumExt::SetObject(VexHostPrefKeys::LevelInfo, record);
    EXPECT_EQ(store.GetString("LevelInfo"), R"({"CurrentLevelIndex":3,"FakeLevelIndex":7})");

    TestUserRecord user;
    user.SetUserName("You");
    KelEnumExt::SetObject(VexHostPrefKeys::UserInfo, user);
    EXPECT_EQ(store.GetString("UserInfo"), R"({"UserName":"You"})");
    user.SetUserName(std::nullopt);
    KelEnumExt::SetObject(VexHostPrefKeys::UserInfo, user);
    EXPECT_EQ(store.GetString("UserInfo"), R"({"UserName":null})");
    // The record itself is found and only its name is none. A null record would make this line
    // crash rather than pass.
    EXPECT_FALSE(KelEnumExt::GetObject<TestUserRecord>(VexHostPrefKeys::UserInfo)->UserName().has_value());

    // The cast gives the template its record type, which a bare nullptr lacks. A null record is
    // stored as the text null; the key is not removed.
    KelEnumExt::SetObject(VexHostPrefKeys::LevelInfo, static_cast<const TestLevelRecord*>(nullptr));
    EXPECT_EQ(store.GetString("LevelInfo"), "null");
}

TEST(ObjectPersistenceTest, GetObjectGivesNullForAKeyNeverWrittenEmptyOrHoldingNull) {
    for (const char* stored : {"", "null", " null "}) {
        engine::PreferenceStore& store = FreshStore();
        // Asked before anything is stored, this covers the key never written. The loop's texts
        // then cover the empty one and null, with and without blanks around it.
        EXPECT_EQ(KelEnumExt::GetObject<TestLevelRecord>(VexHostPrefKeys::LevelInfo), nullptr);
        store.SetString("LevelInfo", stored);
        EXPECT_EQ(KelEnumExt::GetObject<TestLevelRecord>(VexHostPrefKeys::LevelInfo), nullptr) << stored;
    }
}

TEST(ObjectPersistenceTest, ReadingMatchesMembersByNameKeepsMissingOnesAndIgnoresUnknownOnes) {
    struct Case {
        const char* stored;
        int current;
        int fake;
    };
    // Each row gives the stored text and the two numbers expected from it. Order does not matter,
    // names match even in another letter case, and a missing member stays 0. The nested value of
    // the unknown "Bonus" is skipped as a whole, since the member after it is still read as 1.
    const Case cases[] = {
        {R"({"CurrentLevelIndex":3,"FakeLevelIndex":7})", 3, 7},
        {R"({"FakeLevelIndex":7,"CurrentLevelIndex":3})", 3, 7},
        {R"({"CurrentLevelIndex":2})", 2, 0},
        {R"({"CurrentLevelIndex":2,"Bonus":{"deep":[1,2]},"FakeLevelIndex":1})", 2, 1},
        {R"({"currentlevelindex":4})", 4, 0},
        {R"({})", 0, 0},
        {R"( { "CurrentLevelIndex" : 5 } )", 5, 0},
    };
    for (const Case& c : cases) {
        FreshStore().SetString("LevelInfo", c.stored);
        auto record = KelEnumExt::GetObject<TestLevelRecord>(VexHostPrefKeys::LevelInfo);
        ASSERT_NE(record, nullptr) << c.stored;
        EXPECT_EQ(record->CurrentLevelIndex, c.current) << c.stored;
        EXPECT_EQ(record->FakeLevelIndex, c.fake) << c.stored;
    }
}

TEST(ObjectPersistenceTest, AStoredTextThatIsNotJsonForTheRecordFailsNamingTheKeyAndTheMember) {
    struct Case {
        std::string stored;
        const char* named;
        bool everything = false;  // read as a TestEverythingRecord instead of a TestLevelRecord
    };
    // An int member takes neither 1.0 nor 1.5, so a whole value written with a fraction is refused
    // too. 99999999999 is past the 2147483647 that a 32-bit int can hold. Where the JSON is valid
    // but does not fit, the message names the record, and the member if one is at fault.
    const Case cases[] = {
        {R"({"CurrentLevelIndex":1e400})", "not valid JSON"},  // past a double: the library's own error
        {std::string(100000, '[') + std::string(100000, ']'), "nested deeper than"},
        {R"({"mood":4294967297})", "outside the range of TestMood", true},  // would wrap to Calm
        {R"({"mood":-4294967296})", "outside the range of TestMood", true},
        {R"({"CurrentLevelIndex":1.0})", "TestLevelRecord.CurrentLevelIndex"},
        {R"({"CurrentLevelIndex":1.5})", "TestLevelRecord.CurrentLevelIndex"},
        {R"({"FakeLevelIndex":"7"})", "TestLevelRecord.FakeLevelIndex"},
        {R"({"FakeLevelIndex":null})", "TestLevelRecord.FakeLevelIndex"},
        {R"({"CurrentLevelIndex":99999999999})", "TestLevelRecord.CurrentLevelIndex"},
        {R"([3,7])", "TestLevelRecord"},
        {R"(7)", "TestLevelRecord"},
        {R"({"CurrentLevelIndex":3)", "not valid JSON"},
        {"{\"CurrentLevelIndex\":3}trailing", "not valid JSON"},
    };
    for (const Case& c : cases) {
        engine::PreferenceStore& store = FreshStore();
        store.SetString("LevelInfo", c.stored);
        try {
            if (c.everything)
                (void)KelEnumExt::GetObject<TestEverythingRecord>(VexHostPrefKeys::LevelInfo);
            else
                (void)KelEnumExt::GetObject<TestLevelRecord>(VexHostPrefKeys::LevelInfo);
            // Cut to 40 characters because the row of nested brackets is 200000 characters long.
            ADD_FAILURE() << c.stored.substr(0, 40) << " was read as a record";
        } catch (const engine::FormatError& e) {
            const std::string message = e.what();
            // Searching backwards from position 0 can match only at the very start, so this tests
            // for a prefix.
            EXPECT_EQ(message.rfind("preference \"LevelInfo\": ", 0), 0u) << message;
            EXPECT_NE(message.find(c.named), std::string::npos) << message;
        }
        // A failed read must leave the text in place, neither clearing it nor writing defaults
        // over it.
        EXPECT_EQ(store.GetString("LevelInfo"), c.stored);
    }
}

TEST(ObjectPersistenceTest, EveryKindOfMemberIsWrittenInTheJsonLayersDefaultForm) {
    const std::string expected =
        R"({"on":true,"count":-3,"big":5000000000,"speed":1.0,"ratio":0.1,)"
        R"("text":"say \"hi\"\\\n\u0001 \u2028 é","mood":3,"when":"2024-03-05T14:07:09.123Z",)"
        R"("wait":"00:00:01.5000000","maybe":null,"list":[1],"inner":{"CurrentLevelIndex":0,"FakeLevelIndex":0}})";
    EXPECT_EQ(KelJson::Serialize(TestEverythingRecord()), expected);
}

TEST(ObjectPersistenceTest, AWrittenRecordReadsBackEqualExceptThatListItemsAreAppended) {
    TestEverythingRecord written;
    written.on = false;
    written.speed = 2.5f;
    written.mood = TestMood::Calm;
    written.wait = TimeSpan(1, 2, 3, 4);
    // Zero is a value and must not come back as none.
    written.maybe = 0;
    written.list = {4, 5};
    written.inner.FakeLevelIndex = 9;
    auto read = KelJson::Deserialize<TestEverythingRecord>(KelJson::Serialize(written));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->on, false);
    EXPECT_EQ(read->count, -3);
    EXPECT_EQ(read->big, 5'000'000'000);
    EXPECT_EQ(read->speed, 2.5f);
    EXPECT_EQ(read->ratio, 0.1);
    EXPECT_EQ(read->text, written.text);
    EXPECT_EQ(read->mood, TestMood::Calm);
    // Ticks and kind are compared separately, because equal ticks alone would not show that the
    // time is still marked as UTC.
    EXPECT_EQ(read->when.Ticks(), written.when.Ticks());
    EXPECT_EQ(read->when.Kind(), DateTimeKind::Utc);
    EXPECT_EQ(read->wait, written.wait);
    EXPECT_EQ(read->maybe, std::optional<int>(0));
    // The constructor's list keeps its item and the stored ones follow.
    EXPECT_EQ(read->list, (std::vector<int>{1, 4, 5}));
    EXPECT_EQ(read->inner.FakeLevelIndex, 9);

    // An enum is written as a number but may also be read by its name. A null for the plain text
    // empties it, replacing the constructor's text, whereas a null for an int member is refused in
    // the test of bad texts. An unknown name such as "Sad" throws.
    auto named = KelJson::Deserialize<TestEverythingRecord>(R"({"mood":"Calm","text":null})");
    EXPECT_EQ(named->mood, TestMood::Calm);
    EXPECT_EQ(named->text, "");
    EXPECT_THROW(KelJson::Deserialize<TestEverythingRecord>(R"({"mood":"Sad"})"), engine::FormatError);
}

TEST(ObjectPersistenceTest, ARecordThatCannotBeWrittenLeavesTheStoredTextAsItWas) {
    engine::PreferenceStore& store = FreshStore();
    TestUserRecord user;
    user.SetUserName("You");
    // Stores a good record first, so that the failed write below has something it could damage.
    KelEnumExt::SetObject(VexHostPrefKeys::UserInfo, user);
    // The byte ff never occurs in UTF-8, so this name cannot be written as JSON text.
    user.SetUserName(std::string("broken \xff text"));
    try {
        KelEnumExt::SetObject(VexHostPrefKeys::UserInfo, user);
        ADD_FAILURE() << "a text that is not UTF-8 was written";
    } catch (const engine::FormatError& e) {
        EXPECT_NE(std::string(e.what()).find("TestUserRecord.UserName"), std::string::npos) << e.what();
    }
    // The record has to be turned into text completely before the store is touched; otherwise the
    // old name would be lost here.
    EXPECT_EQ(store.GetString("UserInfo"), R"({"UserName":"You"})");
}

}  // namespace
