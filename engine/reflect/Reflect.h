#pragma once

// Registration of reflected types. In the class:
//
//     class BallController : public engine::Component {
//         ENGINE_TYPE(BallController, engine::Component)
//         ...
//     };
//
// and in its source file, with the fields that scene and prefab files may set:
//
//     ENGINE_REGISTER(BallController, "game.match") {
//         Field("speed", &BallController::speed);
//     }

#include <string>
#include <string_view>
#include <type_traits>

#include "engine/reflect/FieldIO.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {

class Component;

/// Builds the TypeInfo of T once; Describe() is written by ENGINE_REGISTER and lists T's fields.
template <class T>
struct TypeBuilder {
    static const TypeInfo& Build(std::string_view fullName, std::string_view module) {
        const TypeInfo* base = nullptr;
        if constexpr (requires { typename T::Base; })
            base = &T::Base::StaticType();
        std::string full(fullName);
        std::size_t colon = full.rfind("::");
        std::string shortName = colon == std::string::npos ? full : full.substr(colon + 2);
        TypeInfo::Factory factory = nullptr;
        if constexpr (std::is_base_of_v<Object, T> && !std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
            factory = []() -> Object* { return new T(); };
        }
        auto* info = new TypeInfo(shortName, full, std::string(module), base, std::is_abstract_v<T>, factory);
        if constexpr (requires { T::template StaticFlags<T>(); })
            info->userFlags = T::template StaticFlags<T>();
        TypeBuilder builder{info};
        builder.Describe();
        TypeRegistry::Add(*info);
        ExactTypeOf<T>::value = info;
        return *info;
    }

    /// Lists T's reflected fields (written by ENGINE_REGISTER).
    void Describe();

    /// Declares one field that files may set; `name` is the name used in files.
    template <class M>
    void Field(std::string name, M T::*member) {
        FieldInfo f;
        f.name = std::move(name);
        f.typeName = FieldTypeName<M>();
        f.read = [member](void* owner, const Json& value, ReadContext& ctx) {
            return ReadValue(value, Self(owner)->*member, ctx);
        };
        f.copy = [member](void* target, const void* source) {
            Self(target)->*member = Self(const_cast<void*>(source))->*member;
        };
        if constexpr (HoldsReferences<M>()) {
            f.remap = [member](void* owner, RefRemapper& remapper) { RemapValue(Self(owner)->*member, remapper); };
        }
        type->AddField(std::move(f));
    }

    /// Declares a number field that must lie within [min, max]: a value outside it is an error naming the range,
    /// and the field keeps its default.
    template <class M>
    requires std::is_arithmetic_v<M>
    void Field(std::string name, M T::*member, M min, M max) {
        Field(std::move(name), member);
        FieldInfo& f = type->LastField();
        f.read = [member, min, max](void* owner, const Json& value, ReadContext& ctx) {
            M read{};
            if (!ReadValue(value, read, ctx))
                return false;
            if (!(read >= min && read <= max)) {
                ctx.Error("expected a number from " + NumberText(min) + " to " + NumberText(max) + ", found " +
                          value.dump());
                return false;
            }
            Self(owner)->*member = read;
            return true;
        };
    }

    TypeInfo* type;

private:
    template <class M>
    static std::string NumberText(M value) {
        std::string text = std::to_string(value);
        if constexpr (std::is_floating_point_v<M>) {
            // to_string gives six decimals; a range reads better without the trailing zeros.
            text.erase(text.find_last_not_of('0') + 1);
            if (text.back() == '.')
                text.pop_back();
        }
        return text;
    }

    static T* Self(void* owner) {
        if constexpr (std::is_base_of_v<Object, T>) {
            return static_cast<T*>(static_cast<Object*>(owner));
        } else {
            return static_cast<T*>(owner);
        }
    }

    template <class M>
    static std::string FieldTypeName() {
        if constexpr (std::is_same_v<M, bool>)
            return "bool";
        else if constexpr (std::is_same_v<M, int>)
            return "int";
        else if constexpr (std::is_floating_point_v<M>)
            return "float";
        else if constexpr (std::is_same_v<M, std::string>)
            return "string";
        else if constexpr (ReflectedEnum<M>)
            return EnumOf<M>().Name();
        else if constexpr (requires { M::StaticType(); })
            return M::StaticType().Name();
        else
            return "value";
    }
};

}  // namespace engine

/// Declares the reflection members of a type derived from `BaseT` (use at the top of the class body).
#define ENGINE_TYPE(T, BaseT)                         \
public:                                               \
    using Base = BaseT;                               \
    static const ::engine::TypeInfo& StaticType();    \
    const ::engine::TypeInfo& Type() const override { \
        return StaticType();                          \
    }                                                 \
    friend struct ::engine::TypeBuilder<T>;           \
    friend class ::engine::Component;                 \
                                                      \
private:

/// Declares the reflection members of a root type or a plain struct (no virtual Type()).
#define ENGINE_ROOT_TYPE(T)                        \
public:                                            \
    static const ::engine::TypeInfo& StaticType(); \
    friend struct ::engine::TypeBuilder<T>;        \
                                                   \
private:

#define ENGINE_CONCAT_INNER(a, b) a##b
#define ENGINE_CONCAT(a, b) ENGINE_CONCAT_INNER(a, b)

/// Registers T under `module`; follow it with a body that lists T's fields with Field(...).
#define ENGINE_REGISTER(T, MODULE)                                                                          \
    template <>                                                                                             \
    void ::engine::TypeBuilder<T>::Describe();                                                              \
    const ::engine::TypeInfo& T::StaticType() {                                                             \
        static const ::engine::TypeInfo& info = ::engine::TypeBuilder<T>::Build(#T, MODULE);                \
        return info;                                                                                        \
    }                                                                                                       \
    [[maybe_unused]] static const bool ENGINE_CONCAT(engineRegistered, __LINE__) = (T::StaticType(), true); \
    template <>                                                                                             \
    void ::engine::TypeBuilder<T>::Describe()
