#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/math/Vector3.h"

namespace engine {

/// Project-wide settings read from the project settings file: layer names, tags, gravity, the fixed step and
/// the navigation agent's size used for baking.
struct ProjectSettings {
    std::array<std::string, 32> layers;
    std::vector<std::string> tags;
    Vector3 gravity = Vector3(0.0f, -9.81f, 0.0f);
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 0.3333333f;
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    /// Pairs of layers that do not collide (the layer collision matrix holds everything else).
    std::vector<std::pair<int, int>> ignoredLayerPairs;

    /// The built-in layers and tags only.
    static ProjectSettings Defaults();
    /// The settings in force.
    static ProjectSettings& Current();

    /// The layer number of `name`, or -1.
    int NameToLayer(std::string_view name) const;
    /// The name of layer `layer`, or "".
    const std::string& LayerToName(int layer) const;
    /// True when `tag` is declared.
    bool HasTag(std::string_view tag) const;
};

/// A 32-bit set of physics layers (bit n is layer n).
struct LayerMask {
    int value = 0;

    /// The mask of the named layers (unknown names add nothing).
    static LayerMask GetMask(std::initializer_list<std::string_view> names);
    /// The layer number of a name, or -1.
    static int NameToLayer(std::string_view name);
    /// The name of a layer, or "".
    static const std::string& LayerToName(int layer);
    /// True when bit `layer` is set.
    bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value & (1 << layer)) != 0; }
    friend bool operator==(const LayerMask&, const LayerMask&) = default;
};

/// Every layer.
inline constexpr int kAllLayers = -1;
/// Every layer but "Ignore Raycast" (layer 2): what queries use unless told otherwise.
inline constexpr int kDefaultRaycastLayers = ~(1 << 2);

class ReadContext;
/// Reads a mask from a number, a layer name, or a list of layer names.
bool ReadValue(const nlohmann::ordered_json& j, LayerMask& out, ReadContext& ctx);

}  // namespace engine
