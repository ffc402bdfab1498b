/*
 * Reads an Animator's controller field from JSON, storing the path and the asset that the shared
 * cache returns for it; null resets both.
 */
#include "engine/animation/AnimatorControllerRef.h"

namespace engine {

bool ReadValue(const Json& j, AnimatorControllerRef& out, ReadContext& ctx) {
    if (j.is_null()) {
        out = AnimatorControllerRef{};
        return true;
    }
    if (!j.is_string()) {
        ctx.Error("expected the resource path of an animator controller, \"Animation/Character\"");
        return false;
    }
    AnimatorControllerRef ref;
    ref.path = j.get<std::string>();
    ref.asset = AnimatorController::Load(ref.path);
    // The read still succeeds: `out` keeps the path beside a null asset.
    if (ref.asset == nullptr)
        ctx.Error("the animator controller \"" + ref.path + "\" could not be loaded; the animator plays nothing");
    out = std::move(ref);
    return true;
}

}  // namespace engine
