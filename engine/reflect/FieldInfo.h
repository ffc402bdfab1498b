#pragma once

#include <functional>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class Object;
class TypeInfo;
class ReadContext;

/// Rewrites the object references inside a copied object (used when a template is instantiated).
class RefRemapper {
public:
    virtual ~RefRemapper() = default;
    /// The object a copied reference should point at: the copy's counterpart of `original`, or `original`.
    virtual Object* Map(Object* original) = 0;
};

/// One reflected field of a type: its name, a readable type name, and the operations the asset layer needs.
///
/// The owner pointer passed to every operation is the object (or struct) that declares the field.
struct FieldInfo {
    std::string name;
    std::string typeName;
    /// Sets the field from a JSON value; reports problems through `ctx` and returns false on a wrong type.
    std::function<bool(void* owner, const nlohmann::ordered_json& value, ReadContext& ctx)> read;
    /// Copies the field's value from `source` to `target` (same type).
    std::function<void(void* target, const void* source)> copy;
    /// Rewrites object references held by the field; empty for fields that hold none.
    std::function<void(void* owner, RefRemapper& remapper)> remap;
};

}  // namespace engine
