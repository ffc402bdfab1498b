#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Names and values of one reflected enumeration, with the text form of enumeration values.
///
/// Plain enumerations write the member name, or the decimal number for an undeclared value. Flag enumerations
/// write a declared member's name when the value equals one (combined members included), otherwise the names
/// of the set flags in ascending value order joined by ", "; zero is the zero member's name or "0"; bits no
/// member covers make the whole value a decimal number.
class EnumInfo {
public:
    struct Member {
        std::string name;
        std::int64_t value;
    };

    EnumInfo(std::string name, bool isFlags, std::string_view memberNames, std::vector<std::int64_t> values);

    /// The enumeration's name.
    const std::string& Name() const { return name; }
    /// True for a flag enumeration.
    bool IsFlags() const { return isFlags; }
    /// The members in declaration order.
    const std::vector<Member>& Members() const { return members; }
    /// The member whose name is `memberName` (exact), or none.
    std::optional<std::int64_t> ValueOf(std::string_view memberName) const;
    /// The first declared member with `value`, or null.
    const Member* MemberWithValue(std::int64_t value) const;
    /// True when `value` is a declared member.
    bool IsDefined(std::int64_t value) const { return MemberWithValue(value) != nullptr; }
    /// The text form of `value`.
    std::string ToText(std::int64_t value) const;
    /// Parses the text form: a member name, names separated by commas (flags), or a decimal number.
    std::optional<std::int64_t> Parse(std::string_view text) const;

private:
    std::string name;
    bool isFlags;
    std::vector<Member> members;
};

/// Specialised by ENGINE_ENUM for each reflected enumeration.
template <class E>
struct EnumTraits;

/// True when E was reflected with ENGINE_ENUM or ENGINE_FLAGS.
template <class E>
concept ReflectedEnum = std::is_enum_v<E> && requires {
    EnumTraits<E>::Info();
};

/// The reflection of E.
template <ReflectedEnum E>
const EnumInfo& EnumOf() {
    return EnumTraits<E>::Info();
}

/// The text form of an enumeration value.
template <ReflectedEnum E>
std::string EnumToText(E value) {
    return EnumOf<E>().ToText(static_cast<std::int64_t>(value));
}

namespace detail {
template <class E>
std::vector<std::int64_t> EnumValues(std::initializer_list<E> list) {
    std::vector<std::int64_t> out;
    for (E e : list)
        out.push_back(static_cast<std::int64_t>(e));
    return out;
}
}  // namespace detail

}  // namespace engine

/// Reflects an enumeration: ENGINE_ENUM(BallState, ReadyToPickup, InHand, Fly). List members without values.
/// Use at global scope.
#define ENGINE_ENUM_IMPL(E, FLAGS, ...)                                        \
    template <>                                                                \
    struct engine::EnumTraits<E> {                                             \
        static const ::engine::EnumInfo& Info() {                              \
            static const ::engine::EnumInfo info(#E, FLAGS, #__VA_ARGS__, [] { \
                using enum E;                                                  \
                return ::engine::detail::EnumValues<E>({__VA_ARGS__});         \
            }());                                                              \
            return info;                                                       \
        }                                                                      \
    }
#define ENGINE_ENUM(E, ...) ENGINE_ENUM_IMPL(E, false, __VA_ARGS__)
/// Reflects a flag enumeration (values are bits, text joins names with ", ").
#define ENGINE_FLAGS(E, ...) ENGINE_ENUM_IMPL(E, true, __VA_ARGS__)
