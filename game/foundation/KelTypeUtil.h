#pragma once

#include <ranges>
#include <string>
#include <vector>

#include "engine/reflect/TypeInfo.h"

/// Queries over every type the running program registered (the domain; a caller may pass its own list).
class KelTypeUtil {
public:
    /// Holds only static members.
    KelTypeUtil() = delete;

    /// Every type of `domain` that is T or derives from it, except T itself, produced one by one while read.
    template <class T>
    static auto GetChildrenTypes(const std::vector<const engine::TypeInfo*>& domain = engine::TypeRegistry::All()) {
        const engine::TypeInfo* wanted = &T::StaticType();
        return domain |
               std::views::filter([wanted](const engine::TypeInfo* t) { return t != wanted && t->IsA(*wanted); });
    }
    /// The full names of GetChildrenTypes<T>, in the same order.
    template <class T>
    static auto GetTypesAsString(const std::vector<const engine::TypeInfo*>& domain = engine::TypeRegistry::All()) {
        return GetChildrenTypes<T>(domain) |
               std::views::transform([](const engine::TypeInfo* t) -> const std::string& { return t->FullName(); });
    }
};
