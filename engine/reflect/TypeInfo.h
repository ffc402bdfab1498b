#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/FieldInfo.h"

namespace engine {

class Object;

/// What the program knows of one registered type: its names, its base, whether it can be made, its fields.
///
/// Types register once at static initialisation (see ENGINE_TYPE and ENGINE_REGISTER); the registry never
/// forgets a type, so a TypeInfo pointer is valid for the whole process.
class TypeInfo {
public:
    using Factory = Object* (*)();

    TypeInfo(std::string name, std::string fullName, std::string module, const TypeInfo* base, bool isAbstract,
             Factory factory);

    /// The short name used in scene files ("BallController").
    const std::string& Name() const { return name; }
    /// The qualified name ("engine::Rigidbody", "BallController").
    const std::string& FullName() const { return fullName; }
    /// The library that declares the type ("engine.physics", "game.match").
    const std::string& Module() const { return module; }
    /// The direct base, or null for a root type.
    const TypeInfo* Base() const { return base; }
    /// True when the type cannot be made on its own.
    bool IsAbstract() const { return isAbstract; }
    /// A new default-constructed instance, or null for abstract types.
    Object* Create() const { return factory != nullptr ? factory() : nullptr; }

    /// True when this type is `other` or derives from it. Inline for the common exact match: component
    /// lookups ask this for every component they pass.
    bool IsA(const TypeInfo& other) const { return this == &other || BaseIsA(other); }
    /// The reflected fields of this type only (not of its bases), in declaration order.
    const std::vector<FieldInfo>& OwnFields() const { return fields; }
    /// The field named `fieldName` on this type or a base; exact match first, then case-insensitive.
    const FieldInfo* FindField(std::string_view fieldName) const;
    /// Calls `visit` for every field of the bases (outermost first) and then of this type.
    template <class F>
    void ForEachField(F&& visit) const {
        if (base != nullptr)
            base->ForEachField(visit);
        for (const FieldInfo& f : fields)
            visit(f);
    }

    /// Adds a reflected field (registration only).
    void AddField(FieldInfo field) { fields.push_back(std::move(field)); }
    /// The field added last (registration only, to refine what it reads).
    FieldInfo& LastField() { return fields.back(); }
    /// Free-form bits a subsystem may attach (the scene stores which lifecycle hooks the type overrides).
    std::uint32_t userFlags = 0;

private:
    /// True when a base of this type (not the type itself) is `other`.
    bool BaseIsA(const TypeInfo& other) const;

    std::string name;
    std::string fullName;
    std::string module;
    const TypeInfo* base;
    bool isAbstract;
    Factory factory;
    std::vector<FieldInfo> fields;
};

/// The TypeInfo registered for exactly T, or null when T itself was never registered (a class without its own
/// ENGINE_TYPE shares its base's TypeInfo, so only this tells the two apart).
template <class T>
struct ExactTypeOf {
    static inline const TypeInfo* value = nullptr;
};

/// The process-wide table of registered types.
class TypeRegistry {
public:
    /// Adds a type; a second type with the same short name is an assertion failure.
    static void Add(const TypeInfo& type);
    /// The type with this short or full name, or null.
    static const TypeInfo* Find(std::string_view name);
    /// Every registered type, in registration order.
    static const std::vector<const TypeInfo*>& All();
};

}  // namespace engine
