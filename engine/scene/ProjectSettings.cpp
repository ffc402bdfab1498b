/*
 * Translates layer names to numbers and back, checks tags and builds layer bit masks from names.
 * The static lookups of LayerMask go to one process-wide settings object, which starts from the
 * built-in defaults on first use. Reading a mask from JSON asks the read context for layer numbers
 * instead, and reports bad input through it.
 */
#include "engine/scene/ProjectSettings.h"

#include <nlohmann/json.hpp>

#include "engine/reflect/ReadContext.h"

namespace engine {

ProjectSettings ProjectSettings::Defaults() {
    ProjectSettings s;
    // Slot 3 and slots 6 to 31 stay empty strings, which mean "no name".
    s.layers[0] = "Default";
    s.layers[1] = "TransparentFX";
    s.layers[2] = "Ignore Raycast";
    s.layers[4] = "Water";
    s.layers[5] = "UI";
    s.tags = {"Untagged", "Respawn", "Finish", "EditorOnly", "MainCamera", "Player", "GameController"};
    return s;
}

ProjectSettings& ProjectSettings::Current() {
    static ProjectSettings settings = Defaults();
    return settings;
}

int ProjectSettings::NameToLayer(std::string_view name) const {
    // Without this an empty name would match the first unnamed slot, 3 with the defaults.
    if (name.empty())
        return -1;
    for (int i = 0; i < 32; ++i) {
        if (layers[static_cast<std::size_t>(i)] == name)
            return i;
    }
    return -1;
}

const std::string& ProjectSettings::LayerToName(int layer) const {
    static const std::string empty;
    return layer >= 0 && layer < 32 ? layers[static_cast<std::size_t>(layer)] : empty;
}

bool ProjectSettings::HasTag(std::string_view tag) const {
    for (const std::string& t : tags) {
        if (t == tag)
            return true;
    }
    return false;
}

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    LayerMask mask;
    for (std::string_view n : names) {
        int layer = NameToLayer(n);
        // "Default" and "Water" (layers 0 and 4) give 1 | 16 = 17.
        if (layer >= 0)
            mask.value |= 1 << layer;
    }
    return mask;
}

int LayerMask::NameToLayer(std::string_view name) {
    return ProjectSettings::Current().NameToLayer(name);
}

const std::string& LayerMask::LayerToName(int layer) {
    return ProjectSettings::Current().LayerToName(layer);
}

bool ReadValue(const nlohmann::ordered_json& j, LayerMask& out, ReadContext& ctx) {
    if (j.is_number_integer()) {
        // A number is the raw bits, not a layer: 5 means layers 0 and 2.
        out.value = static_cast<int>(j.get<long long>());
        return true;
    }
    auto addName = [&](const nlohmann::ordered_json& item, LayerMask& mask) {
        if (!item.is_string()) {
            ctx.Error("expected a layer name");
            return false;
        }
        int layer = ctx.LayerFromName(item.get<std::string>());
        if (layer < 0) {
            ctx.Error("unknown layer \"" + item.get<std::string>() + "\"");
            return false;
        }
        mask.value |= 1 << layer;
        return true;
    };
    // Names gather in a local mask, so a bad entry leaves the caller's value untouched; an empty
    // list gives 0.
    LayerMask mask;
    if (j.is_string()) {
        if (!addName(j, mask))
            return false;
    } else if (j.is_array()) {
        for (const auto& item : j) {
            if (!addName(item, mask))
                return false;
        }
    } else {
        ctx.Error("expected a layer mask: a number, a layer name or a list of layer names");
        return false;
    }
    out = mask;
    return true;
}

}  // namespace engine
