/*
 * Turns a JSON settings file into an engine object of a registered type. A registered callback
 * leads to Load, which reads and parses the file, checks that it names the type, creates the
 * object and hands each member to the reflected field of that name. The read context collects what
 * the field readers report and counts the errors, and that count decides at the end whether the
 * object is returned or dropped.
 */
#include "game/foundation/KelCustomAssetLoader.h"

#include <fstream>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetReport.h"
#include "engine/assets/Resources.h"
#include "engine/platform/FormatError.h"
#include "engine/platform/JsonText.h"
#include "engine/reflect/ReadContext.h"
#include "engine/scene/ProjectSettings.h"

namespace {

using Json = nlohmann::ordered_json;

// Lives for one Load call. Errors are reported and counted, whereas warnings are only reported, so
// a warning alone does not reject the asset.
class AssetReadContext final : public engine::ReadContext {
public:
    explicit AssetReadContext(std::string file) : file(std::move(file)) {}

    void Error(std::string_view message) override {
        ++errors;
        engine::AssetReport::Error(file, PathText(), message);
    }
    void Warning(std::string_view message) override { engine::AssetReport::Warning(file, PathText(), message); }
    engine::Object* ResolveReference(const Json& value, const engine::TypeInfo& wanted) override {
        if (!value.is_string()) {
            Error("expected a resource path");
            return nullptr;
        }
        engine::Object* asset = engine::Resources::Load(value.get<std::string>(), wanted);
        if (asset == nullptr)
            Error("resource \"" + value.get<std::string>() + "\" could not be loaded as " + wanted.Name());
        return asset;
    }
    int LayerFromName(std::string_view layerName) override {
        return engine::ProjectSettings::Current().NameToLayer(layerName);
    }
    void PushPath(std::string_view segment) override { path.emplace_back(segment); }
    void PopPath() override { path.pop_back(); }

    int Errors() const { return errors; }

private:
    std::string PathText() const {
        std::string text;
        for (const std::string& s : path) {
            // A segment made only of digits is written as an index, so the segments
            // "initializationVector" and "3" give "initializationVector[3]", while "a" and "b"
            // give "a.b".
            bool index = !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
            text += index ? "[" + s + "]" : (text.empty() ? s : "." + s);
        }
        return text;
    }

    std::string file;
    std::vector<std::string> path;
    int errors = 0;
};

// True when the file's `member` names `type` (short or full name).
bool NamesType(const Json& doc, const char* member, const engine::TypeInfo& type) {
    auto it = doc.find(member);
    // The string test must come first, because get_ref throws when the value has another JSON
    // type.
    if (it == doc.end() || !it->is_string())
        return false;
    const std::string& declared = it->get_ref<const std::string&>();
    return declared == type.Name() || declared == type.FullName();
}

}  // namespace

void KelCustomAssetLoader::RegisterType(const engine::TypeInfo& type) {
    // The callback keeps a reference to the type, not a copy, so the type must outlive the
    // registration.
    engine::Resources::RegisterLoader(type, [&type](const std::string& resourcePath, const std::string& file) {
        return Load(type, resourcePath, file);
    });
}

std::unique_ptr<engine::Object> KelCustomAssetLoader::Load(const engine::TypeInfo& type,
                                                           const std::string& resourcePath, const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // A file that could not be opened leaves the stream in a failed state, which this test sees.
    if (!in) {
        engine::AssetReport::Error(file, "", "the file could not be read");
        return nullptr;
    }
    Json doc;
    try {
        doc = engine::JsonText::Parse(text.str());
    } catch (const engine::FormatError& e) {
        engine::AssetReport::Error(file, "", e.what());
        return nullptr;
    }
    // Silent on purpose: a file that names another type is not an error here. Later failures are
    // reported, since the file has claimed this type.
    if (!doc.is_object() || (!NamesType(doc, "kind", type) && !NamesType(doc, "type", type)))
        return nullptr;
    std::unique_ptr<engine::Object> asset(type.Create());
    if (asset == nullptr) {
        engine::AssetReport::Error(file, "type", "settings assets of type " + type.Name() + " cannot be made");
        return nullptr;
    }
    asset->SetName(resourcePath);
    AssetReadContext ctx(file);
    void* owner = asset.get();
    for (const auto& [member, value] : doc.items()) {
        // "kind" is how the asset check finds a settings asset's type; it is no field.
        if (member == "type" || member == "kind")
            continue;
        // Opened before the field lookup, so that the unknown-field warning is also raised within
        // this member's scope.
        engine::ReadPathScope scope(ctx, member);
        const engine::FieldInfo* field = type.FindField(member);
        if (field == nullptr) {
            ctx.Warning("unknown field \"" + member + "\" of " + type.Name() + " (ignored)");
            continue;
        }
        field->read(owner, value, ctx);
    }
    // Tested only after the loop, so one load reports the problems of all members instead of
    // stopping at the first.
    if (ctx.Errors() > 0)
        return nullptr;
    return asset;
}
