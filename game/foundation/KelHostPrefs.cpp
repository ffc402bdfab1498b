/*
 * Forwards the static preference calls to the one shared store and builds the richer types on its
 * integer and text kinds. Date-times, time spans and enumeration values pass through GetString and
 * SetString, booleans through GetInt and SetInt. Each text getter follows the same path: empty
 * text gives the default, anything else must parse, and a failure ends in ThrowUnreadable.
 */
#include "game/foundation/KelHostPrefs.h"

#include "engine/platform/FormatError.h"
#include "engine/platform/PreferenceStore.h"

namespace {

engine::PreferenceStore& Store() {
    return engine::PreferenceStore::Shared();
}

// Being [[noreturn]], it can end a getter's failure branch without a return value there.
[[noreturn]] void ThrowUnreadable(std::string_view key, std::string_view problem) {
    throw engine::FormatError("preference " + engine::FormatError::Quote(key) + ": " + std::string(problem));
}

}  // namespace

bool KelHostPrefs::HasKey(std::string_view key) {
    return Store().HasKey(key);
}

void KelHostPrefs::DeleteKey(std::string_view key) {
    Store().DeleteKey(key);
}

void KelHostPrefs::DeleteAll() {
    Store().DeleteAll();
}

bool KelHostPrefs::Save() {
    return Store().Save();
}

std::int32_t KelHostPrefs::GetInt(std::string_view key) {
    return Store().GetInt(key);
}

std::int32_t KelHostPrefs::GetInt(std::string_view key, std::int32_t defaultValue) {
    return Store().GetInt(key, defaultValue);
}

void KelHostPrefs::SetInt(std::string_view key, std::int32_t value) {
    Store().SetInt(key, value);
}

float KelHostPrefs::GetFloat(std::string_view key) {
    return Store().GetFloat(key);
}

float KelHostPrefs::GetFloat(std::string_view key, float defaultValue) {
    return Store().GetFloat(key, defaultValue);
}

void KelHostPrefs::SetFloat(std::string_view key, float value) {
    Store().SetFloat(key, value);
}

std::string KelHostPrefs::GetString(std::string_view key) {
    return Store().GetString(key);
}

std::string KelHostPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    return Store().GetString(key, defaultValue);
}

void KelHostPrefs::SetString(std::string_view key, std::string_view value) {
    Store().SetString(key, value);
}

// The key is checked first because GetInt also gives 0 for an absent key, which would turn a
// default of true into false.
bool KelHostPrefs::GetBool(std::string_view key, bool defaultValue) {
    return HasKey(key) ? GetInt(key) != 0 : defaultValue;
}

void KelHostPrefs::SetBool(std::string_view key, bool value) {
    SetInt(key, value ? 1 : 0);
}

// No HasKey call is needed: GetString gives empty text for an absent key, so one test covers both
// cases.
engine::DateTime KelHostPrefs::GetDateTime(std::string_view key, engine::DateTime defaultValue) {
    std::string text = GetString(key);
    if (text.empty())
        return defaultValue;
    try {
        return engine::DateTime::ParseRoundTrip(text);
    } catch (const engine::FormatError& e) {
        // Throws again with the key added, since the parser sees only the text.
        ThrowUnreadable(key, e.what());
    }
}

void KelHostPrefs::SetDateTime(std::string_view key, engine::DateTime value) {
    SetString(key, value.ToRoundTripString());
}

engine::TimeSpan KelHostPrefs::GetTimeSpan(std::string_view key, engine::TimeSpan defaultValue) {
    std::string text = GetString(key);
    if (text.empty())
        return defaultValue;
    try {
        return engine::TimeSpan::Parse(text);
    } catch (const engine::FormatError& e) {
        ThrowUnreadable(key, e.what());
    }
}

void KelHostPrefs::SetTimeSpan(std::string_view key, engine::TimeSpan value) {
    SetString(key, value.ToString());
}

// Parse reports failure as an empty optional, not an exception, so the result is tested instead of
// caught. The value is returned as 64 bits; the typed overload in the header checks that it fits
// the enumeration's underlying type.
std::int64_t KelHostPrefs::GetEnum(std::string_view key, const engine::EnumInfo& enumType, std::int64_t defaultValue) {
    std::string text = GetString(key);
    if (text.empty())
        return defaultValue;
    std::optional<std::int64_t> value = enumType.Parse(text);
    if (!value)
        ThrowUnreadable(key, engine::FormatError::Quote(text) + " is not a member of " + enumType.Name());
    return *value;
}

void KelHostPrefs::SetEnum(std::string_view key, const engine::EnumInfo& enumType, std::int64_t value) {
    SetString(key, enumType.ToText(value));
}
