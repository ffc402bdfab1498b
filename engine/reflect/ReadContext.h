#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

class Object;
class TypeInfo;

/// What reading a field from a file may ask of the loader: error reports with the place they belong to,
/// references to other objects and resources, and the project's layer names.
class ReadContext {
public:
    virtual ~ReadContext() = default;

    /// Reports a wrong value at the current place (file and JSON path are added by the loader).
    virtual void Error(std::string_view message) = 0;
    /// Reports a questionable value that was replaced by a default.
    virtual void Warning(std::string_view message) = 0;
    /// Resolves a reference value ({"ref": "Path/In/Scene", "component": "Type"}, or a resource path string)
    /// to an object of `wanted` (a component type, or the scene object type). Reports and returns null when
    /// nothing fits.
    virtual Object* ResolveReference(const nlohmann::ordered_json& value, const TypeInfo& wanted) = 0;
    /// The layer number of a layer name, or -1.
    virtual int LayerFromName(std::string_view layerName) = 0;

    /// Enters a member or index of the JSON path used in reports.
    virtual void PushPath(std::string_view segment) = 0;
    /// Leaves the innermost member or index.
    virtual void PopPath() = 0;
};

/// Keeps a JSON path segment pushed for one scope.
class ReadPathScope {
public:
    ReadPathScope(ReadContext& ctx, std::string_view segment) : ctx(ctx) { ctx.PushPath(segment); }
    ~ReadPathScope() { ctx.PopPath(); }
    ReadPathScope(const ReadPathScope&) = delete;
    ReadPathScope& operator=(const ReadPathScope&) = delete;

private:
    ReadContext& ctx;
};

}  // namespace engine
