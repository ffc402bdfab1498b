/*
 * Answers type queries by scanning the whole registry on each call. The subclass query filters the
 * result of the module query, so a subclass declared in another module is not found.
 */
#include "game/foundation/KelTypeExt.h"

std::vector<const engine::TypeInfo*> KelTypeExt::GetConcreteTypes(const engine::TypeInfo& type) {
    std::vector<const engine::TypeInfo*> out;
    for (const engine::TypeInfo* t : engine::TypeRegistry::All()) {
        if (!t->IsAbstract() && t->Module() == type.Module())
            out.push_back(t);
    }
    return out;
}

std::vector<const engine::TypeInfo*> KelTypeExt::GetConcreteTypesSubclassOf(const engine::TypeInfo& type) {
    std::vector<const engine::TypeInfo*> out;
    for (const engine::TypeInfo* t : GetConcreteTypes(type)) {
        if (t != &type && t->IsA(type))
            out.push_back(t);
    }
    return out;
}
