/*
 * Keeps the table of registered types and answers lookups in it, by type name and by field name
 * along the chain of bases. TypeBuilder::Build completes a TypeInfo with its fields before passing
 * it to Add, and the table stores only the pointer, so the object must outlive later lookups.
 */
#include "engine/reflect/TypeInfo.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Assert.h"

namespace engine {
namespace {

// Built on first use, since types register from static initialisers in other source files, whose
// order relative to this one is not fixed.
std::vector<const TypeInfo*>& Types() {
    static std::vector<const TypeInfo*> types;
    return types;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

TypeInfo::TypeInfo(std::string name, std::string fullName, std::string module, const TypeInfo* base, bool isAbstract,
                   Factory factory)
    : name(std::move(name)),
      fullName(std::move(fullName)),
      module(std::move(module)),
      base(base),
      isAbstract(isAbstract),
      factory(isAbstract ? nullptr : factory) {}

bool TypeInfo::BaseIsA(const TypeInfo& other) const {
    for (const TypeInfo* t = base; t != nullptr; t = t->base) {
        if (t == &other)
            return true;
    }
    return false;
}

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
    for (const TypeInfo* t = this; t != nullptr; t = t->base) {
        for (const FieldInfo& f : t->fields) {
            if (f.name == fieldName)
                return &f;
        }
    }
    // Runs only after the exact pass failed on the whole chain, so an exact name on a base beats a
    // differently cased one on the derived type.
    for (const TypeInfo* t = this; t != nullptr; t = t->base) {
        for (const FieldInfo& f : t->fields) {
            if (EqualsIgnoreCase(f.name, fieldName))
                return &f;
        }
    }
    return nullptr;
}

void TypeRegistry::Add(const TypeInfo& type) {
    // Find compares full names too, so a short name equal to another type's full name also trips
    // this.
    ENGINE_ASSERT(Find(type.Name()) == nullptr);
    Types().push_back(&type);
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    for (const TypeInfo* t : Types()) {
        if (t->Name() == name || t->FullName() == name)
            return t;
    }
    return nullptr;
}

const std::vector<const TypeInfo*>& TypeRegistry::All() {
    return Types();
}

}  // namespace engine
