#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/platform/DateTime.h"
#include "engine/platform/FormatError.h"
#include "engine/platform/TimeSpan.h"
#include "engine/reflect/Enum.h"

/// Key types other than text: a reflected enumeration member (stored under its name) or an integer (decimal).
template <class T>
concept KelPrefKey = engine::ReflectedEnum<T> ||(std::is_integral_v<T> && !std::is_same_v<T, bool>);

/// Typed access to the shared preference store: booleans, enumeration values, date-times and time spans kept
/// in the store's three native kinds, and keys of any KelPrefKey type by their text form.
///
/// Encodings: a bool is the integer 1 or 0; an enumeration value is its text form (flag names joined by ", ");
/// a date-time is its round-trip text `yyyy-MM-ddTHH:mm:ss.fffffff` with `Z`, the local offset or nothing for
/// its kind; a time span is its constant text `[-][d.]hh:mm:ss[.fffffff]`. An absent key (or an empty stored
/// text) reads as the caller's default. A stored text that does not parse throws engine::FormatError naming the
/// key and the text; nothing is changed by a failed read. Writes land in the store; persisting them is the
/// store's business. Main thread only, like the store.
///
/// The store's own operations are instance operations of engine::PreferenceStore; this class offers them as
/// static operations on the shared store instead of deriving from it.
class KelHostPrefs {
public:
    /// Holds only static members.
    KelHostPrefs() = delete;

    // --- the store's own operations ------------------------------------------------------------------------
    /// True when `key` holds a value of any kind.
    static bool HasKey(std::string_view key);
    /// Removes `key` and its value.
    static void DeleteKey(std::string_view key);
    /// Removes every key.
    static void DeleteAll();
    /// Writes the store to disk now if anything changed; true when the file then holds the store.
    static bool Save();
    /// The int under `key`, or 0.
    static std::int32_t GetInt(std::string_view key);
    /// The int under `key`, or `defaultValue`.
    static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue);
    /// Stores an int.
    static void SetInt(std::string_view key, std::int32_t value);
    /// The float under `key`, or 0.
    static float GetFloat(std::string_view key);
    /// The float under `key`, or `defaultValue`.
    static float GetFloat(std::string_view key, float defaultValue);
    /// Stores a float.
    static void SetFloat(std::string_view key, float value);
    /// The text under `key`, or the empty text.
    static std::string GetString(std::string_view key);
    /// The text under `key`, or `defaultValue`.
    static std::string GetString(std::string_view key, std::string_view defaultValue);
    /// Stores a text.
    static void SetString(std::string_view key, std::string_view value);

    // --- typed values under text keys ----------------------------------------------------------------------
    /// True when the stored integer is not 0; `defaultValue` when the key is absent.
    static bool GetBool(std::string_view key, bool defaultValue);
    /// Stores 1 for true, 0 for false.
    static void SetBool(std::string_view key, bool value);
    /// The stored round-trip date-time with its kind restored, or `defaultValue` when absent or empty.
    static engine::DateTime GetDateTime(std::string_view key, engine::DateTime defaultValue);
    /// Stores the round-trip text of `value`.
    static void SetDateTime(std::string_view key, engine::DateTime value);
    /// The stored time span, or `defaultValue` when absent or empty.
    static engine::TimeSpan GetTimeSpan(std::string_view key, engine::TimeSpan defaultValue);
    /// Stores the constant text of `value`.
    static void SetTimeSpan(std::string_view key, engine::TimeSpan value);
    /// The stored value of the enumeration `enumType` (member names, case-sensitive, or a decimal number), or
    /// `defaultValue` when absent or empty.
    static std::int64_t GetEnum(std::string_view key, const engine::EnumInfo& enumType, std::int64_t defaultValue);
    /// Stores the text form of `value` as a value of `enumType`.
    static void SetEnum(std::string_view key, const engine::EnumInfo& enumType, std::int64_t value);
    /// GetEnum with the enumeration type taken from E.
    template <engine::ReflectedEnum E>
    static E GetEnum(std::string_view key, E defaultValue) {
        const std::int64_t value = GetEnum(key, engine::EnumOf<E>(), static_cast<std::int64_t>(defaultValue));
        if (!std::in_range<std::underlying_type_t<E>>(value))
            throw engine::FormatError("preference " + engine::FormatError::Quote(key) + ": " + std::to_string(value) +
                                      " is outside the range of " + engine::EnumOf<E>().Name());
        return static_cast<E>(value);
    }
    /// Stores the member name (or flag names) of `value`.
    template <engine::ReflectedEnum E>
    static void SetEnum(std::string_view key, E value) {
        SetEnum(key, engine::EnumOf<E>(), static_cast<std::int64_t>(value));
    }

    // --- the same operations under keys of other types -----------------------------------------------------
    /// The text a key of type T is stored under: an enumeration member's name, an integer's decimal form.
    template <KelPrefKey T>
    static std::string KeyText(T key) {
        if constexpr (engine::ReflectedEnum<T>) {
            return engine::EnumToText(key);
        } else {
            return std::to_string(key);
        }
    }
    /// HasKey under the key's text.
    template <KelPrefKey T>
    static bool HasKey(T key) {
        return HasKey(KeyText(key));
    }
    /// DeleteKey under the key's text.
    template <KelPrefKey T>
    static void DeleteKey(T key) {
        DeleteKey(KeyText(key));
    }
    /// GetBool under the key's text.
    template <KelPrefKey T>
    static bool GetBool(T key, bool defaultValue) {
        return GetBool(KeyText(key), defaultValue);
    }
    /// SetBool under the key's text.
    template <KelPrefKey T>
    static void SetBool(T key, bool value) {
        SetBool(KeyText(key), value);
    }
    /// GetInt under the key's text.
    template <KelPrefKey T>
    static std::int32_t GetInt(T key) {
        return GetInt(KeyText(key));
    }
    /// GetInt with a default under the key's text.
    template <KelPrefKey T>
    static std::int32_t GetInt(T key, std::int32_t defaultValue) {
        return GetInt(KeyText(key), defaultValue);
    }
    /// SetInt under the key's text.
    template <KelPrefKey T>
    static void SetInt(T key, std::int32_t value) {
        SetInt(KeyText(key), value);
    }
    /// GetFloat under the key's text.
    template <KelPrefKey T>
    static float GetFloat(T key) {
        return GetFloat(KeyText(key));
    }
    /// GetFloat with a default under the key's text.
    template <KelPrefKey T>
    static float GetFloat(T key, float defaultValue) {
        return GetFloat(KeyText(key), defaultValue);
    }
    /// SetFloat under the key's text.
    template <KelPrefKey T>
    static void SetFloat(T key, float value) {
        SetFloat(KeyText(key), value);
    }
    /// GetString under the key's text.
    template <KelPrefKey T>
    static std::string GetString(T key) {
        return GetString(KeyText(key));
    }
    /// GetString with a default under the key's text.
    template <KelPrefKey T>
    static std::string GetString(T key, std::string_view defaultValue) {
        return GetString(KeyText(key), defaultValue);
    }
    /// SetString under the key's text.
    template <KelPrefKey T>
    static void SetString(T key, std::string_view value) {
        SetString(KeyText(key), value);
    }
    /// GetEnum under the key's text.
    template <KelPrefKey T>
    static std::int64_t GetEnum(T key, const engine::EnumInfo& enumType, std::int64_t defaultValue) {
        return GetEnum(KeyText(key), enumType, defaultValue);
    }
    /// Typed GetEnum under the key's text.
    template <KelPrefKey T, engine::ReflectedEnum E>
    static E GetEnum(T key, E defaultValue) {
        return GetEnum(std::string_view(KeyText(key)), defaultValue);
    }
    /// SetEnum under the key's text.
    template <KelPrefKey T>
    static void SetEnum(T key, const engine::EnumInfo& enumType, std::int64_t value) {
        SetEnum(KeyText(key), enumType, value);
    }
    /// Typed SetEnum under the key's text.
    template <KelPrefKey T, engine::ReflectedEnum E>
    static void SetEnum(T key, E value) {
        SetEnum(std::string_view(KeyText(key)), value);
    }
    /// GetDateTime under the key's text.
    template <KelPrefKey T>
    static engine::DateTime GetDateTime(T key, engine::DateTime defaultValue) {
        return GetDateTime(KeyText(key), defaultValue);
    }
    /// SetDateTime under the key's text.
    template <KelPrefKey T>
    static void SetDateTime(T key, engine::DateTime value) {
        SetDateTime(KeyText(key), value);
    }
    /// GetTimeSpan under the key's text.
    template <KelPrefKey T>
    static engine::TimeSpan GetTimeSpan(T key, engine::TimeSpan defaultValue) {
        return GetTimeSpan(KeyText(key), defaultValue);
    }
    /// SetTimeSpan under the key's text.
    template <KelPrefKey T>
    static void SetTimeSpan(T key, engine::TimeSpan value) {
        SetTimeSpan(KeyText(key), value);
    }
};
