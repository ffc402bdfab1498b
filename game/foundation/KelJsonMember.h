#pragma once

#include <functional>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

/// One persisted member of a record reached as a public field.
template <class Owner, class M>
struct KelJsonField {
    /// The type of the member's value.
    using Value = M;
    /// The member's name in JSON (as declared).
    std::string_view name;
    /// The field.
    M Owner::*member;

    /// The member's value.
    const M& Get(const Owner& owner) const { return owner.*member; }
    /// Replaces the member's value.
    void Set(Owner& owner, M value) const { owner.*member = std::move(value); }
};

/// One persisted member of a record reached through a read and a write accessor (a read/write property).
template <class Owner, class Getter, class Setter>
struct KelJsonProperty {
    /// The type of the member's value.
    using Value = std::decay_t<std::invoke_result_t<Getter, const Owner&>>;
    /// The member's name in JSON (as declared).
    std::string_view name;
    /// The read accessor.
    Getter getter;
    /// The write accessor.
    Setter setter;

    /// The member's value.
    Value Get(const Owner& owner) const { return std::invoke(getter, owner); }
    /// Replaces the member's value.
    void Set(Owner& owner, Value value) const { std::invoke(setter, owner, std::move(value)); }
};

/// Describes a field member: KelJsonMember("CurrentLevelIndex", &VexLevelInfoEntity::CurrentLevelIndex).
template <class Owner, class M>
constexpr KelJsonField<Owner, M> KelJsonMember(std::string_view name, M Owner::*member) {
    return {name, member};
}

/// Describes a property member: KelJsonMember("UserName", &Record::UserName, &Record::SetUserName).
template <class Owner, class R, class A>
constexpr auto KelJsonMember(std::string_view name, R (Owner::*getter)() const, void (Owner::*setter)(A)) {
    return KelJsonProperty<Owner, R (Owner::*)() const, void (Owner::*)(A)>{name, getter, setter};
}

/// True for a record: a type that lists its persisted members, in declaration order, as a tuple returned by a
/// static KelJsonMembers() (write it by hand, or with KEL_JSON_FIELDS for plain fields).
template <class T>
concept KelJsonRecord = requires {
    T::KelJsonMembers();
    std::tuple_size<decltype(T::KelJsonMembers())>::value;
};

#define KEL_JSON_MEMBER_OF(T, m) KelJsonMember(#m, &T::m)
#define KEL_JSON_EXPAND(x) x
#define KEL_JSON_PICK(_1, _2, _3, _4, _5, _6, _7, _8, _9, _10, _11, _12, _13, _14, _15, _16, NAME, ...) NAME
#define KEL_JSON_M1(T, a) KEL_JSON_MEMBER_OF(T, a)
#define KEL_JSON_M2(T, a, ...) KEL_JSON_MEMBER_OF(T, a), KEL_JSON_EXPAND(KEL_JSON_M1(T, __VA_ARGS__))
#define KEL_JSON_M3(T, a, ...) KEL_JSON_MEMBER_OF(T, a), KEL_JSON_EXPAND(KEL_JSON_M2(T, __VA_ARGS__))
#define KEL_JSON_M4(T, a, ...) KEL_JSON_MEMBER_OF(T, a), KEL_JSON_EXPAND(KEL_JSON_M3(T, __VA_ARGS__))
#define KEL_JSON_M5(T, a, ...) KEL_JSON_MEMBER_OF(T, a), KEL_JSON_EXPAND(KEL_JSON_M4(T, __VA_ARGS__))
#define KEL_JSON_M6(T, a, ...) KEL_JSON_MEMBER_OF(T, a), KEL_JSON_EXPAND(KEL_JSON_M5(T, __VA_ARGS__))
#define KEL_JSON_M7(T, a, ...) KEL_JSON_MEMBER_OF(T, a), KEL_JSON_EXPAND(KEL_JSON_M6(T, __VA_ARGS__))
#define KEL_JSON_M8(T, a, ...) KEL_JSON_MEMBER_OF(T, a), KEL_JSON_EXPAND(KEL_JSON_M7(T, __VA_ARGS__))
#define KEL_JSON_M9(T, a, ...) KEL_JSON_MEMBER_OF(T, a), KEL_JSON_EXPAND(KEL_JSON_M8(T, __VA_ARGS__))
#define KEL_JSON_M10(T, a, ...) KEL_JSON_MEMBER_OF(T, a), KEL_JSON_EXPAND(KEL_JSON_M9(T, __VA_ARGS__))
#define KEL_JSON_M11(T, a, ...) KEL_JSON_MEMBER_OF(T, a), KEL_JSON_EXPAND(KEL_JSON_M10(T, __VA_ARGS__))
#define KEL_JSON_M12(T, a, ...) KEL_JSON_MEMBER_OF(T, a), KEL_JSON_EXPAND(KEL_JSON_M11(T, __VA_ARGS__))
#define KEL_JSON_M13(T, a, ...) KEL_JSON_MEMBER_OF(T, a), KEL_JSON_EXPAND(KEL_JSON_M12(T, __VA_ARGS__))
#define KEL_JSON_M14(T, a, ...) KEL_JSON_MEMBER_OF(T, a), KEL_JSON_EXPAND(KEL_JSON_M13(T, __VA_ARGS__))
#define KEL_JSON_M15(T, a, ...) KEL_JSON_MEMBER_OF(T, a), KEL_JSON_EXPAND(KEL_JSON_M14(T, __VA_ARGS__))
#define KEL_JSON_M16(T, a, ...) KEL_JSON_MEMBER_OF(T, a), KEL_JSON_EXPAND(KEL_JSON_M15(T, __VA_ARGS__))

/// Declares the persisted members of record T as its public fields, in the order given (1 to 16 of them):
/// KEL_JSON_FIELDS(VexLevelInfoEntity, CurrentLevelIndex, FakeLevelIndex) inside the class body.
#define KEL_JSON_FIELDS(T, ...)                                                                                        \
    static auto KelJsonMembers() {                                                                                     \
        return std::make_tuple(KEL_JSON_EXPAND(                                                                        \
            KEL_JSON_PICK(__VA_ARGS__, KEL_JSON_M16, KEL_JSON_M15, KEL_JSON_M14, KEL_JSON_M13, KEL_JSON_M12,           \
                          KEL_JSON_M11, KEL_JSON_M10, KEL_JSON_M9, KEL_JSON_M8, KEL_JSON_M7, KEL_JSON_M6, KEL_JSON_M5, \
                          KEL_JSON_M4, KEL_JSON_M3, KEL_JSON_M2, KEL_JSON_M1)(T, __VA_ARGS__)));                       \
    }
