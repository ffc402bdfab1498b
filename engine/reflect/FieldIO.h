#pragma once

// Reading reflected fields from JSON, copying them and rewriting their object references.
// Each value type has a ReadValue overload (found by argument-dependent lookup, so a type may declare its own
// beside itself); references, lists, enumerations and reflected structs are handled here.

#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/reflect/Enum.h"
#include "engine/reflect/FieldInfo.h"
#include "engine/reflect/ReadContext.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {

using Json = nlohmann::ordered_json;

bool ReadValue(const Json& j, bool& out, ReadContext& ctx);
bool ReadValue(const Json& j, int& out, ReadContext& ctx);
bool ReadValue(const Json& j, std::uint32_t& out, ReadContext& ctx);
bool ReadValue(const Json& j, float& out, ReadContext& ctx);
bool ReadValue(const Json& j, double& out, ReadContext& ctx);
bool ReadValue(const Json& j, std::string& out, ReadContext& ctx);
bool ReadValue(const Json& j, Vector2& out, ReadContext& ctx);
bool ReadValue(const Json& j, Vector3& out, ReadContext& ctx);
bool ReadValue(const Json& j, Vector4& out, ReadContext& ctx);
/// Accepts [x, y, z, w] or {"euler": [x, y, z]} in degrees.
bool ReadValue(const Json& j, Quaternion& out, ReadContext& ctx);
/// Accepts [r, g, b] or [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
bool ReadValue(const Json& j, Color& out, ReadContext& ctx);
/// Reads an enumeration value from its integer or its text form (names; flags may be "A, B" or a list).
bool ReadEnumValue(const Json& j, const EnumInfo& info, std::int64_t& out, ReadContext& ctx);

template <ReflectedEnum E>
bool ReadValue(const Json& j, E& out, ReadContext& ctx) {
    std::int64_t v = 0;
    if (!ReadEnumValue(j, EnumOf<E>(), v, ctx))
        return false;
    // A number the enumeration's own type cannot hold would wrap into some member.
    if (!std::in_range<std::underlying_type_t<E>>(v)) {
        ctx.Error("the number " + std::to_string(v) + " is outside the range of " + EnumOf<E>().Name());
        return false;
    }
    out = static_cast<E>(v);
    return true;
}

/// The type a reference field must point at: the target's own type when it is reflected, else any component.
const TypeInfo& ReferenceTargetType(const TypeInfo* declared);

template <class T>
const TypeInfo* DeclaredTypeOf() {
    if constexpr (requires { T::StaticType(); }) {
        return &T::StaticType();
    } else {
        return nullptr;
    }
}

template <class T>
bool ReadValue(const Json& j, Ref<T>& out, ReadContext& ctx) {
    if (j.is_null()) {
        out = nullptr;
        return true;
    }
    Object* target = ctx.ResolveReference(j, ReferenceTargetType(DeclaredTypeOf<T>()));
    if (target == nullptr)
        return j.is_null();
    T* typed = dynamic_cast<T*>(target);
    if (typed == nullptr) {
        ctx.Error("the referenced object is not a " + ReferenceTargetType(DeclaredTypeOf<T>()).Name());
        return false;
    }
    out = typed;
    return true;
}

/// A struct (not an engine object) with reflected fields: read member by member from a JSON object.
template <class T>
concept ReflectedStruct = !std::is_base_of_v<Object, T> && requires {
    T::StaticType();
};

bool ReadStructFields(const Json& j, void* owner, const TypeInfo& type, ReadContext& ctx);

template <ReflectedStruct T>
bool ReadValue(const Json& j, T& out, ReadContext& ctx) {
    return ReadStructFields(j, &out, T::StaticType(), ctx);
}

template <class T>
bool ReadValue(const Json& j, std::vector<T>& out, ReadContext& ctx) {
    if (!j.is_array()) {
        ctx.Error("expected a list");
        return false;
    }
    std::vector<T> items(j.size());
    bool ok = true;
    for (std::size_t i = 0; i < j.size(); ++i) {
        ReadPathScope scope(ctx, std::to_string(i));
        if constexpr (std::is_same_v<T, bool>) {
            bool b = false;
            ok = ReadValue(j[i], b, ctx) && ok;
            items[i] = b;
        } else {
            ok = ReadValue(j[i], items[i], ctx) && ok;
        }
    }
    if (ok)
        out = std::move(items);
    return ok;
}

template <class U>
const Object* AsEngineObject(U* p) {
    if constexpr (std::is_base_of_v<Object, U>) {
        return p;
    } else {
        return dynamic_cast<const Object*>(p);
    }
}

/// Rewrites references held by a value; a no-op for values that hold none.
template <class T>
void RemapValue(T& value, RefRemapper& remapper) {
    if constexpr (requires {
                      value.Get();
                      value.Handle();
                  }) {
        if (auto* target = value.Get()) {
            using Target = std::remove_pointer_t<decltype(target)>;
            Object* mapped = remapper.Map(const_cast<Object*>(AsEngineObject(target)));
            value = mapped != nullptr ? dynamic_cast<Target*>(mapped) : nullptr;
        }
    } else if constexpr (requires {
                             value.begin();
                             value.end();
                             typename T::value_type;
                         } &&
                         !std::is_same_v<T, std::string>) {
        for (auto& item : value)
            RemapValue(item, remapper);
    } else if constexpr (ReflectedStruct<T>) {
        T::StaticType().ForEachField([&](const FieldInfo& f) {
            if (f.remap)
                f.remap(&value, remapper);
        });
    }
}

/// True when values of T can hold object references (so the field needs a remap step).
template <class T>
constexpr bool HoldsReferences() {
    if constexpr (requires(T v) {
                      v.Handle();
                      v.Get();
                  }) {
        return true;
    } else if constexpr (requires { typename T::value_type; } && !std::is_same_v<T, std::string>) {
        return HoldsReferences<typename T::value_type>();
    } else {
        return ReflectedStruct<T>;
    }
}

}  // namespace engine
