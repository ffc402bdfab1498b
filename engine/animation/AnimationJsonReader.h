#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/FieldIO.h"
#include "engine/reflect/ReadContext.h"

namespace engine {

/// Reads one animation asset (a controller or a clip) and reports every problem through the asset report, with
/// the file it came from and the JSON path inside it ("Animation/Character.json at layers[0].states[2].clip:
/// ..."), so the asset check counts them. The loaders keep going after a problem, so one bad entry never costs
/// the rest of the file.
///
/// It is also a ReadContext, so the reflected value readers (vectors, rotations, colours) report through it;
/// animation files hold no object references, and asking for one is reported as a problem.
class AnimationJsonReader final : public ReadContext {
public:
    /// A reader for the asset named `sourceName` (a file path, or a description for in-memory JSON).
    explicit AnimationJsonReader(std::string sourceName);

    /// Reads and parses a JSON file; on failure logs what went wrong (missing file, malformed text with its
    /// line and column) and returns nothing.
    static std::optional<Json> ParseFile(const std::filesystem::path& file);

    /// The asset's name as used in reports.
    const std::string& Source() const { return source; }
    /// The JSON path of the current place, "layers[0].states[1]"; "(top level)" at the root.
    std::string PathText() const;
    /// Problems reported as errors so far.
    int ErrorCount() const { return errors; }

    /// Reads member `key` of `object` into `out` when present; reports a wrong type and leaves `out` as it was.
    /// Returns true when the member was present and valid.
    template <class T>
    bool Optional(const Json& object, const char* key, T& out) {
        auto it = object.find(key);
        if (it == object.end())
            return false;
        ReadPathScope scope(*this, key);
        T value = out;
        if (!ReadValue(*it, value, *this))
            return false;
        out = value;
        return true;
    }
    /// Like Optional(), but a missing member is reported too.
    template <class T>
    bool Required(const Json& object, const char* key, T& out) {
        if (!object.contains(key)) {
            Error(std::string("the member \"") + key + "\" is missing");
            return false;
        }
        return Optional(object, key, out);
    }

    /// Reports an error at the current place.
    void Error(std::string_view message) override;
    /// Reports a warning at the current place.
    void Warning(std::string_view message) override;
    /// Reports that animation files hold no references; always null.
    Object* ResolveReference(const Json& value, const TypeInfo& wanted) override;
    /// Animation files name no layers; always -1.
    int LayerFromName(std::string_view layerName) override;
    /// Enters a member or index of the current place.
    void PushPath(std::string_view segment) override;
    /// Leaves the innermost member or index.
    void PopPath() override;

private:
    std::string source;
    std::vector<std::string> path;
    int errors = 0;
};

}  // namespace engine
