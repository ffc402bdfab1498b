#include <string>
#include <string_view>

#include "engine/platform/FormatError.h"
#include "engine/platform/PreferenceStore.h"
#include "fuzz/FuzzHarness.h"
#include "game/foundation/KelHostPrefs.h"
#include "game/foundation/KelJson.h"
#include "game/level/VexLevelInfoEntity.h"
#include "game/level/VexStoredRecords.h"
#include "game/level/VexUserInfoEntity.h"

namespace fuzz {
namespace {

bool Same(const VexLevelInfoEntity& a, const VexLevelInfoEntity& b) {
    return a.CurrentLevelIndex() == b.CurrentLevelIndex() && a.FakeLevelIndex() == b.FakeLevelIndex();
}

bool Same(const VexUserInfoEntity& a, const VexUserInfoEntity& b) {
    return a.UserName() == b.UserName();
}

bool IsNullText(std::string_view text) {
    try {
        return text.empty() || KelJson::Parse(text).is_null();
    } catch (const engine::FormatError&) {
        return false;
    }
}

// The JSON layer alone: a record it reads writes out and reads back the same.
template <class T>
void ReadAndWriteBack(std::string_view text) {
    std::unique_ptr<T> record;
    try {
        record = KelJson::Deserialize<T>(text);
    } catch (const engine::FormatError&) {
        return;
    }
    if (record == nullptr)
        return;
    std::unique_ptr<T> again = KelJson::Deserialize<T>(KelJson::Serialize(*record));
    Expect(again != nullptr && Same(*record, *again), "a record read from text does not write back the same");
}

// The stored form as the services read it: a text that gives no record is kept aside, byte for byte.
template <class T>
void ReadStored(VexHostPrefKeys key, const std::string& text) {
    const std::string keyText = KelHostPrefs::KeyText(key);
    KelHostPrefs::SetString(keyText, text);
    if (!KelHostPrefs::HasKey(keyText))
        return;  // Not UTF-8: the store refuses to hold it.
    std::unique_ptr<T> record = VexStoredRecords::Read<T>(key, "record", nullptr);
    const std::string damagedKey = keyText + ".damaged";
    if (KelHostPrefs::HasKey(damagedKey))
        Expect(record == nullptr && KelHostPrefs::GetString(damagedKey) == text, "a damaged record was not kept whole");
    else if (record == nullptr)
        Expect(IsNullText(text), "a record text gave no record and was not kept aside");
}

}  // namespace

// A stored record's text (the level record and the user record of prefs.json).
void FuzzStoredRecord(Input input) {
    PrepareOnce();
    const std::string text(reinterpret_cast<const char*>(input.data()), input.size());
    ReadAndWriteBack<VexLevelInfoEntity>(text);
    ReadAndWriteBack<VexUserInfoEntity>(text);
    engine::PreferenceStore::OpenInMemory();
    ReadStored<VexLevelInfoEntity>(VexHostPrefKeys::LevelInfo, text);
    ReadStored<VexUserInfoEntity>(VexHostPrefKeys::UserInfo, text);
    engine::PreferenceStore::OpenInMemory();
}

}  // namespace fuzz
