#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/animation/HumanBodyBones.h"
#include "engine/reflect/FieldIO.h"

namespace engine {

/// Which child transform plays which humanoid bone: paths relative to the animated object, by bone. Written in
/// files as an object of bone name to path, {"LeftHand": "Body/ArmL/HandL", "RightHand": "Body/ArmR/HandR"}.
class HumanBoneMap {
public:
    /// The path mapped to `bone`, empty when it is not mapped (or `bone` is out of range).
    const std::string& Path(HumanBodyBones bone) const;
    /// Maps `bone` to `path`; an empty path unmaps it. Out-of-range bones are ignored.
    void Set(HumanBodyBones bone, std::string path);
    /// True when no bone is mapped (the rig is not humanoid).
    bool Empty() const;

private:
    std::array<std::string, kHumanBoneCount> paths;
};

/// Reads the file form; unknown bone names and non-text paths are reported and skipped, the rest is kept.
bool ReadValue(const Json& j, HumanBoneMap& out, ReadContext& ctx);

}  // namespace engine
