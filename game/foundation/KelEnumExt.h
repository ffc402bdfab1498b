#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/platform/DateTime.h"
#include "engine/platform/FormatError.h"
#include "engine/platform/TimeSpan.h"
#include "engine/reflect/Enum.h"
#include "game/foundation/KelHostPrefs.h"
#include "game/foundation/KelJson.h"
#include "game/foundation/KelTypeName.h"

/// Operations on enumeration values: flag tests, annotations attached to members, and preference access with a
/// member as the key (stored under the member's name, see KelHostPrefs).
class KelEnumExt {
public:
    /// Holds only static members.
    KelEnumExt() = delete;

    // --- flags ---------------------------------------------------------------------------------------------
    /// True when `source` has every flag of `flags` (a zero flag always counts as present); true for none.
    template <class E>
    requires std::is_enum_v<E>
    static bool HasFlags(E source, std::span<const E> flags) {
        for (E flag : flags) {
            if (!Has(source, flag))
                return false;
        }
        return true;
    }
    /// HasFlags over a braced list.
    template <class E>
    requires std::is_enum_v<E>
    static bool HasFlags(E source, std::initializer_list<E> flags) {
        return HasFlags(source, std::span<const E>(flags.begin(), flags.size()));
    }
    /// True when `source` has at least one flag of `flags`, tested in order; false for none.
    template <class E>
    requires std::is_enum_v<E>
    static bool HasAnyFlag(E source, std::span<const E> flags) {
        for (E flag : flags) {
            if (Has(source, flag))
                return true;
        }
        return false;
    }
    /// HasAnyFlag over a braced list.
    template <class E>
    requires std::is_enum_v<E>
    static bool HasAnyFlag(E source, std::initializer_list<E> flags) {
        return HasAnyFlag(source, std::span<const E>(flags.begin(), flags.size()));
    }

    // --- annotations ---------------------------------------------------------------------------------------
    /// Attaches an annotation to the enumeration member `member` (KEL_ENUM_ATTRIBUTE does it at start-up).
    template <class E, class TAttribute>
    requires std::is_enum_v<E>
    static void AddAttribute(E member, TAttribute attribute) {
        Attributes<E, TAttribute>().emplace_back(member, std::move(attribute));
    }
    /// The annotation of type TAttribute attached to the member `src` names, or null when there is none;
    /// throws std::logic_error when there is more than one.
    template <class TAttribute, class E>
    requires std::is_enum_v<E>
    static const TAttribute* GetAttribute(E src) {
        const TAttribute* found = nullptr;
        for (const auto& [member, attribute] : Attributes<E, TAttribute>()) {
            if (member != src)
                continue;
            if (found != nullptr) {
                throw std::logic_error("more than one " + std::string(KelTypeName<TAttribute>()) + " is attached to " +
                                       std::string(KelTypeName<E>()) + " value " +
                                       std::to_string(static_cast<std::int64_t>(src)));
            }
            found = &attribute;
        }
        return found;
    }

    // --- preferences keyed by a member ---------------------------------------------------------------------
    /// True when the key named `src` holds a value.
    template <engine::ReflectedEnum E>
    static bool HasKey(E src) {
        return KelHostPrefs::HasKey(src);
    }
    /// Removes the key named `src`.
    template <engine::ReflectedEnum E>
    static void DeleteKey(E src) {
        KelHostPrefs::DeleteKey(src);
    }
    /// KelHostPrefs::GetBool under the key named `src`.
    template <engine::ReflectedEnum E>
    static bool GetBool(E src, bool defaultValue) {
        return KelHostPrefs::GetBool(src, defaultValue);
    }
    /// KelHostPrefs::SetBool under the key named `src`.
    template <engine::ReflectedEnum E>
    static void SetBool(E src, bool value) {
        KelHostPrefs::SetBool(src, value);
    }
    /// The int under the key named `src`, or 0.
    template <engine::ReflectedEnum E>
    static std::int32_t GetInt(E src) {
        return KelHostPrefs::GetInt(src);
    }
    /// The int under the key named `src`, or `defaultValue`.
    template <engine::ReflectedEnum E>
    static std::int32_t GetInt(E src, std::int32_t defaultValue) {
        return KelHostPrefs::GetInt(src, defaultValue);
    }
    /// Stores an int under the key named `src`.
    template <engine::ReflectedEnum E>
    static void SetInt(E src, std::int32_t value) {
        KelHostPrefs::SetInt(src, value);
    }
    /// The float under the key named `src`, or 0.
    template <engine::ReflectedEnum E>
    static float GetFloat(E src) {
        return KelHostPrefs::GetFloat(src);
    }
    /// The float under the key named `src`, or `defaultValue`.
    template <engine::ReflectedEnum E>
    static float GetFloat(E src, float defaultValue) {
        return KelHostPrefs::GetFloat(src, defaultValue);
    }
    /// Stores a float under the key named `src`.
    template <engine::ReflectedEnum E>
    static void SetFloat(E src, float value) {
        KelHostPrefs::SetFloat(src, value);
    }
    /// Stores a text under the key named `src` (read it back with KelHostPrefs::GetString).
    template <engine::ReflectedEnum E>
    static void SetString(E src, std::string_view value) {
        KelHostPrefs::SetString(src, value);
    }
    /// KelHostPrefs::GetEnum under the key named `src`.
    template <engine::ReflectedEnum E>
    static std::int64_t GetEnum(E src, const engine::EnumInfo& enumType, std::int64_t defaultValue) {
        return KelHostPrefs::GetEnum(src, enumType, defaultValue);
    }
    /// Typed KelHostPrefs::GetEnum under the key named `src`.
    template <engine::ReflectedEnum E, engine::ReflectedEnum V>
    static V GetEnum(E src, V defaultValue) {
        return KelHostPrefs::GetEnum(src, defaultValue);
    }
    /// KelHostPrefs::SetEnum under the key named `src`.
    template <engine::ReflectedEnum E, engine::ReflectedEnum V>
    static void SetEnum(E src, V value) {
        KelHostPrefs::SetEnum(src, value);
    }
    /// KelHostPrefs::GetDateTime under the key named `src`.
    template <engine::ReflectedEnum E>
    static engine::DateTime GetDateTime(E src, engine::DateTime defaultValue) {
        return KelHostPrefs::GetDateTime(src, defaultValue);
    }
    /// KelHostPrefs::SetDateTime under the key named `src`.
    template <engine::ReflectedEnum E>
    static void SetDateTime(E src, engine::DateTime value) {
        KelHostPrefs::SetDateTime(src, value);
    }
    /// KelHostPrefs::GetTimeSpan under the key named `src`.
    template <engine::ReflectedEnum E>
    static engine::TimeSpan GetTimeSpan(E src, engine::TimeSpan defaultValue) {
        return KelHostPrefs::GetTimeSpan(src, defaultValue);
    }
    /// KelHostPrefs::SetTimeSpan under the key named `src`.
    template <engine::ReflectedEnum E>
    static void SetTimeSpan(E src, engine::TimeSpan value) {
        KelHostPrefs::SetTimeSpan(src, value);
    }

    /// A new record of type T read from the JSON text under the key named `src`; null when the key is absent,
    /// empty or holds `null`. Throws engine::FormatError naming the key when the text is not JSON for T.
    template <class T, engine::ReflectedEnum E>
    requires KelJsonRecord<T>
    static std::unique_ptr<T> GetObject(E src) {
        const std::string key = KelHostPrefs::KeyText(src);
        try {
            return KelJson::Deserialize<T>(KelHostPrefs::GetString(key));
        } catch (const engine::FormatError& e) {
            throw engine::FormatError("preference " + engine::FormatError::Quote(key) + ": " + e.what());
        }
    }
    /// Replaces the text under the key named `src` with the JSON of `value`. A value that cannot be written
    /// throws engine::FormatError and leaves the stored text as it was.
    template <engine::ReflectedEnum E, class T>
    static void SetObject(E src, const T& value) {
        KelHostPrefs::SetString(src, KelJson::Serialize(value));
    }
    /// Stores the JSON of `*value`, or the text `null` for no value.
    template <engine::ReflectedEnum E, class T>
    static void SetObject(E src, const T* value) {
        KelHostPrefs::SetString(src, KelJson::Serialize(value));
    }
    /// Stores the text `null` under the key named `src`.
    template <engine::ReflectedEnum E>
    static void SetObject(E src, std::nullptr_t) {
        KelHostPrefs::SetString(src, "null");
    }

private:
    template <class E>
    static bool Has(E source, E flag) {
        using U = std::underlying_type_t<E>;
        return (static_cast<U>(source) & static_cast<U>(flag)) == static_cast<U>(flag);
    }

    template <class E, class TAttribute>
    static std::vector<std::pair<E, TAttribute>>& Attributes() {
        static std::vector<std::pair<E, TAttribute>> table;
        return table;
    }
};

#define KEL_ENUM_CONCAT_INNER(a, b) a##b
#define KEL_ENUM_CONCAT(a, b) KEL_ENUM_CONCAT_INNER(a, b)

/// Attaches an annotation to an enumeration member at start-up (at namespace scope in a source file):
/// KEL_ENUM_ATTRIBUTE(Difficulty, Hard, KelDisplayName("Hard")).
#define KEL_ENUM_ATTRIBUTE(E, MEMBER, ...)                                           \
    [[maybe_unused]] static const bool KEL_ENUM_CONCAT(kelEnumAttribute, __LINE__) = \
        (KelEnumExt::AddAttribute(E::MEMBER, __VA_ARGS__), true)
