#pragma once

#include <charconv>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/DateTime.h"
#include "engine/platform/FormatError.h"
#include "engine/platform/JsonNumber.h"
#include "engine/platform/TimeSpan.h"
#include "engine/reflect/Enum.h"
#include "game/foundation/KelJsonMember.h"
#include "game/foundation/KelTypeName.h"

/// The JSON layer of persisted records, with its default settings.
///
/// Writing: one compact line; a record is one object whose members are those it declares (KelJsonRecord), in
/// that order and named as declared; integers plain, floats as their shortest round-trip text always with a
/// decimal point (1.0), enumerations as integers, date-times as ISO text with trimmed fraction and their kind's
/// suffix, time spans as their constant text, empty optionals as null, lists as arrays. Texts that are not
/// UTF-8 cannot be written and throw engine::FormatError.
///
/// Reading: members match by name, exactly first, then ignoring case; members missing from the text keep the
/// values the record's parameterless constructor gave them; members the record does not declare are ignored;
/// a 32-bit integer member rejects 1.0 and 1.5; an enumeration takes its integer or a member name; a null text
/// member reads as the empty text; items of a list are appended to what the constructor put in it. Any problem
/// throws engine::FormatError naming the member path and what was wrong, and no record is returned.
class KelJson {
public:
    /// Holds only static members.
    KelJson() = delete;

    /// The JSON text of `value`.
    template <class T>
    static std::string Serialize(const T& value) {
        std::string out;
        Write(out, value, KelTypeName<T>());
        return out;
    }
    /// The JSON text of `*value`, or `null` for no value.
    template <class T>
    static std::string Serialize(const T* value) {
        return value != nullptr ? Serialize(*value) : std::string("null");
    }
    /// A new record read from `text`; null for the empty text or the text `null`.
    template <KelJsonRecord T>
    static std::unique_ptr<T> Deserialize(std::string_view text) {
        if (text.empty())
            return nullptr;
        nlohmann::ordered_json doc = Parse(text);
        if (doc.is_null())
            return nullptr;
        auto record = std::make_unique<T>();
        Read(doc, *record, std::string(KelTypeName<T>()));
        return record;
    }

    /// Parses JSON text; throws engine::FormatError with the byte where it stops being JSON.
    static nlohmann::ordered_json Parse(std::string_view text);
    /// Appends `text` as a JSON string with the standard escapes; throws engine::FormatError naming `where`
    /// when it is not UTF-8.
    static void AppendString(std::string& out, std::string_view text, std::string_view where);

private:
    template <class T>
    struct IsOptional : std::false_type {};
    template <class U>
    struct IsOptional<std::optional<U>> : std::true_type {};
    template <class T>
    struct IsVector : std::false_type {};
    template <class U, class A>
    struct IsVector<std::vector<U, A>> : std::true_type {};

    [[noreturn]] static void Fail(std::string_view where, std::string_view problem);
    static bool SameNameIgnoringCase(std::string_view a, std::string_view b);
    static std::string Describe(const nlohmann::ordered_json& value);

    template <class I>
    static void AppendInteger(std::string& out, I value) {
        char buffer[24];
        auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
        out.append(buffer, end);
    }

    template <class T>
    static void Write(std::string& out, const T& value, std::string_view where) {
        if constexpr (std::is_same_v<T, bool>) {
            out += value ? "true" : "false";
        } else if constexpr (std::is_integral_v<T>) {
            AppendInteger(out, value);
        } else if constexpr (std::is_floating_point_v<T>) {
            engine::JsonNumber::Append(out, value);
        } else if constexpr (std::is_enum_v<T>) {
            AppendInteger(out, static_cast<std::int64_t>(value));
        } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            AppendString(out, value, where);
        } else if constexpr (std::is_same_v<T, engine::DateTime>) {
            AppendString(out, value.ToIsoJsonString(), where);
        } else if constexpr (std::is_same_v<T, engine::TimeSpan>) {
            AppendString(out, value.ToString(), where);
        } else if constexpr (IsOptional<T>::value) {
            if (value)
                Write(out, *value, where);
            else
                out += "null";
        } else if constexpr (IsVector<T>::value) {
            out += '[';
            for (std::size_t i = 0; i < value.size(); ++i) {
                if (i > 0)
                    out += ',';
                Write(out, value[i], std::string(where) + "[" + std::to_string(i) + "]");
            }
            out += ']';
        } else if constexpr (KelJsonRecord<T>) {
            out += '{';
            bool first = true;
            std::apply(
                [&](const auto&... member) {
                    ((out += first ? "" : ",", first = false, AppendString(out, member.name, where), out += ':',
                      Write(out, member.Get(value), std::string(where) + "." + std::string(member.name))),
                     ...);
                },
                T::KelJsonMembers());
            out += '}';
        } else {
            static_assert(KelJsonRecord<T>, "this type has no JSON form: declare its members with KelJsonMembers()");
        }
    }

    template <class T>
    static void Read(const nlohmann::ordered_json& j, T& out, const std::string& where) {
        if constexpr (std::is_same_v<T, bool>) {
            if (!j.is_boolean())
                Fail(where, Describe(j) + " is not true or false");
            out = j.get<bool>();
        } else if constexpr (std::is_same_v<T, std::int32_t>) {
            out = engine::JsonNumber::ReadInt32(j, where);
        } else if constexpr (std::is_same_v<T, std::uint64_t>) {
            out = engine::JsonNumber::ReadUInt64(j, where);
        } else if constexpr (std::is_integral_v<T>) {
            std::int64_t v = engine::JsonNumber::ReadInt64(j, where);
            if (!std::in_range<T>(v))
                Fail(where, Describe(j) + " is outside the range of the member");
            out = static_cast<T>(v);
        } else if constexpr (std::is_same_v<T, float>) {
            out = engine::JsonNumber::ReadFloat(j, where);
        } else if constexpr (std::is_same_v<T, double>) {
            out = engine::JsonNumber::ReadDouble(j, where);
        } else if constexpr (std::is_enum_v<T>) {
            ReadEnum(j, out, where);
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (j.is_null())
                out.clear();
            else if (j.is_string())
                out = j.get<std::string>();
            else
                Fail(where, Describe(j) + " is not a text");
        } else if constexpr (std::is_same_v<T, engine::DateTime> || std::is_same_v<T, engine::TimeSpan>) {
            if (!j.is_string())
                Fail(where, Describe(j) + " is not a text");
            try {
                if constexpr (std::is_same_v<T, engine::DateTime>)
                    out = engine::DateTime::ParseRoundTrip(j.get_ref<const std::string&>());
                else
                    out = engine::TimeSpan::Parse(j.get_ref<const std::string&>());
            } catch (const engine::FormatError& e) {
                Fail(where, e.what());
            }
        } else if constexpr (IsOptional<T>::value) {
            if (j.is_null()) {
                out.reset();
            } else {
                typename T::value_type v = out.value_or(typename T::value_type{});
                Read(j, v, where);
                out = std::move(v);
            }
        } else if constexpr (IsVector<T>::value) {
            if (j.is_null()) {
                out.clear();
                return;
            }
            if (!j.is_array())
                Fail(where, Describe(j) + " is not a list");
            for (std::size_t i = 0; i < j.size(); ++i) {
                typename T::value_type item{};
                Read(j[i], item, where + "[" + std::to_string(i) + "]");
                out.push_back(std::move(item));
            }
        } else if constexpr (KelJsonRecord<T>) {
            ReadRecord(j, out, where);
        } else {
            static_assert(KelJsonRecord<T>, "this type has no JSON form: declare its members with KelJsonMembers()");
        }
    }

    template <class E>
    static void ReadEnum(const nlohmann::ordered_json& j, E& out, const std::string& where) {
        if (j.is_string()) {
            if constexpr (engine::ReflectedEnum<E>) {
                if (std::optional<std::int64_t> v = engine::EnumOf<E>().Parse(j.get_ref<const std::string&>())) {
                    out = static_cast<E>(*v);
                    return;
                }
                Fail(where, Describe(j) + " is not a member of " + engine::EnumOf<E>().Name());
            }
            Fail(where, Describe(j) + " is not a number");
        }
        const std::int64_t v = engine::JsonNumber::ReadInt64(j, where);
        // A number the enumeration's own type cannot hold would wrap into some member: it is damage.
        if (!std::in_range<std::underlying_type_t<E>>(v))
            Fail(where, Describe(j) + " is outside the range of " + std::string(KelTypeName<E>()));
        out = static_cast<E>(v);
    }

    template <class T>
    static void ReadRecord(const nlohmann::ordered_json& j, T& out, const std::string& where) {
        if (!j.is_object())
            Fail(where, Describe(j) + " is not a JSON object");
        const auto members = T::KelJsonMembers();
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            auto readInto = [&](const auto& member) {
                auto value = member.Get(out);
                Read(it.value(), value, where + "." + std::string(member.name));
                member.Set(out, std::move(value));
                return true;
            };
            bool matched = std::apply(
                [&](const auto&... member) { return ((member.name == key && readInto(member)) || ...); }, members);
            if (!matched) {
                std::apply(
                    [&](const auto&... member) {
                        return ((SameNameIgnoringCase(member.name, key) && readInto(member)) || ...);
                    },
                    members);
            }
        }
    }
};
