#pragma once

#include <vector>

#include "engine/reflect/TypeInfo.h"

/// Queries over the type registry starting from one type.
class KelTypeExt {
public:
    /// Holds only static members.
    KelTypeExt() = delete;

    /// True when `src` is `type` or derives from it.
    static bool IsTypeOrSubclassOf(const engine::TypeInfo& src, const engine::TypeInfo& type) { return src.IsA(type); }
    /// Every non-abstract type of the module that declares `type`, whatever its relation to `type`, in
    /// registration order.
    static std::vector<const engine::TypeInfo*> GetConcreteTypes(const engine::TypeInfo& type);
    /// Every non-abstract type of that module that derives from `type` (`type` itself excluded).
    static std::vector<const engine::TypeInfo*> GetConcreteTypesSubclassOf(const engine::TypeInfo& type);
};
