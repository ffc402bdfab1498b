/*
 * Parses animation files and sends problems to the asset report together with their place in the
 * JSON. Code that reads a clip pushes a segment on entering a member or list item and pops it on
 * leaving, and Error and Warning turn the current stack into text. Errors are counted as well;
 * warnings are not.
 */
#include "engine/animation/AnimationJsonReader.h"

#include <fstream>
#include <sstream>

#include "engine/assets/AssetReport.h"
#include "engine/platform/FormatError.h"
#include "engine/platform/JsonText.h"

namespace engine {
namespace {

// Segments are stored as plain text, so digits alone mark a list index. A member whose name is all
// digits is shown as an index too.
bool IsIndex(std::string_view segment) {
    if (segment.empty())
        return false;
    for (char c : segment) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

}  // namespace

AnimationJsonReader::AnimationJsonReader(std::string sourceName) : source(std::move(sourceName)) {}

// Static, so a failure here is reported without changing any reader's error count.
std::optional<Json> AnimationJsonReader::ParseFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        AssetReport::Error(file.string(), "", "the animation file cannot be opened (missing or unreadable)");
        return std::nullopt;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    try {
        return JsonText::Parse(text);
    } catch (const FormatError& e) {
        AssetReport::Error(file.string(), "", e.what());
    }
    return std::nullopt;
}

// The segments layers, 0, states, 2, clip become "layers[0].states[2].clip"; a dot goes only
// before a name that follows something.
std::string AnimationJsonReader::PathText() const {
    if (path.empty())
        return "(top level)";
    std::string text;
    for (const std::string& segment : path) {
        if (IsIndex(segment)) {
            text += "[" + segment + "]";
        } else {
            if (!text.empty())
                text += ".";
            text += segment;
        }
    }
    return text;
}

// At the root the report gets an empty path, not the "(top level)" text.
void AnimationJsonReader::Error(std::string_view message) {
    ++errors;
    AssetReport::Error(source, path.empty() ? "" : PathText(), message);
}

void AnimationJsonReader::Warning(std::string_view message) {
    AssetReport::Warning(source, path.empty() ? "" : PathText(), message);
}

Object* AnimationJsonReader::ResolveReference(const Json& /*value*/, const TypeInfo& /*wanted*/) {
    Error("animation files cannot refer to scene objects");
    return nullptr;
}

int AnimationJsonReader::LayerFromName(std::string_view /*layerName*/) {
    return -1;
}

void AnimationJsonReader::PushPath(std::string_view segment) {
    path.emplace_back(segment);
}

void AnimationJsonReader::PopPath() {
    if (!path.empty())
        path.pop_back();
}

}  // namespace engine
