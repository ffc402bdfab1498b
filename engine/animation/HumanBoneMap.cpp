/*
 * Stores one path per humanoid bone, using the enum value as array index, and fills the table from
 * a JSON object.
 */
#include "engine/animation/HumanBoneMap.h"

namespace engine {

const std::string& HumanBoneMap::Path(HumanBodyBones bone) const {
    // The method returns a reference, so the empty answer needs an object that outlives the call.
    static const std::string kNone;
    int index = static_cast<int>(bone);
    return index >= 0 && index < kHumanBoneCount ? paths[index] : kNone;
}

void HumanBoneMap::Set(HumanBodyBones bone, std::string path) {
    int index = static_cast<int>(bone);
    if (index >= 0 && index < kHumanBoneCount)
        paths[index] = std::move(path);
}

bool HumanBoneMap::Empty() const {
    for (const std::string& p : paths) {
        if (!p.empty())
            return false;
    }
    return true;
}

bool ReadValue(const Json& j, HumanBoneMap& out, ReadContext& ctx) {
    if (!j.is_object()) {
        ctx.Error("expected an object of humanoid bone name to child path, {\"LeftHand\": \"Body/ArmL/HandL\"}");
        return false;
    }
    // Entries collect in a local map that replaces `out` as a whole. Input that is not an object
    // leaves `out` unchanged, while a bad entry is skipped and the read still succeeds.
    HumanBoneMap map;
    for (auto it = j.begin(); it != j.end(); ++it) {
        ReadPathScope scope(ctx, it.key());
        std::optional<std::int64_t> bone = EnumOf<HumanBodyBones>().ValueOf(it.key());
        if (!bone) {
            ctx.Error("\"" + it.key() + "\" is not a humanoid bone (Hips, Spine, ..., LeftHand, RightHand, ..., Jaw)");
            continue;
        }
        std::string path;
        if (ReadValue(it.value(), path, ctx))
            map.Set(static_cast<HumanBodyBones>(*bone), std::move(path));
    }
    out = std::move(map);
    return true;
}

}  // namespace engine
