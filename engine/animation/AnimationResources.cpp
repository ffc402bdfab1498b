/*
 * Maps animation resource paths to files through one process-wide resolver and empties the
 * controller and clip caches together.
 */
#include "engine/animation/AnimationResources.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorController.h"
#include "engine/assets/AssetPaths.h"

namespace engine {
namespace {

// Built on first use, so a resolver can be set even during static initialisation.
AnimationResources::Resolver& CurrentResolver() {
    static AnimationResources::Resolver resolver;
    return resolver;
}

}  // namespace

void AnimationResources::SetResolver(Resolver resolver) {
    CurrentResolver() = std::move(resolver);
}

std::filesystem::path AnimationResources::ResourceFile(std::string_view resourcePath) {
    if (CurrentResolver())
        return CurrentResolver()(resourcePath);
    return AssetPaths::ResourceFile(resourcePath);
}

void AnimationResources::ClearCache() {
    AnimatorController::ClearCache();
    AnimationClip::ClearCache();
}

}  // namespace engine
