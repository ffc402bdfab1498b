#pragma once

#include <string>

#include "engine/reflect/TypeInfo.h"
#include "game/foundation/KelTypeName.h"

/// Builds and registers the type record of one instance of a foundation class template (the singleton bases),
/// named by its C++ spelling, so that the concrete classes derived from it have a base in the type registry.
///
/// Call it from the instance's StaticType() (a function-local static), which the concrete class's registration
/// reaches at start-up.
template <class T>
const engine::TypeInfo& KelBuildTemplateType(const engine::TypeInfo* base, bool isAbstract) {
    std::string name(KelTypeName<T>());
    // Registered types live for the whole process, like those of ENGINE_REGISTER.
    auto* info = new engine::TypeInfo(name, name, "game.foundation", base, isAbstract, nullptr);
    engine::TypeRegistry::Add(*info);
    return *info;
}
