#include "engine/animation/AnimationResources.h"

#include <cstdlib>
#include <string>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorController.h"

namespace engine {
namespace {

AnimationResources::Resolver& CurrentResolver() {
    static AnimationResources::Resolver resolver;
    return resolver;
}

std::filesystem::path DefaultResourceFile(std::string_view resourcePath) {
    const char* env = std::getenv("DODGEBALL_ASSETS");
    std::filesystem::path root = env != nullptr && *env != '\0' ? std::filesystem::path(env) : "assets";
    return root / "Resources" / (std::string(resourcePath) + ".json");
}

}  // namespace

void AnimationResources::SetResolver(Resolver resolver) {
    CurrentResolver() = std::move(resolver);
}

std::filesystem::path AnimationResources::ResourceFile(std::string_view resourcePath) {
    if (CurrentResolver())
        return CurrentResolver()(resourcePath);
    return DefaultResourceFile(resourcePath);
}

void AnimationResources::ClearCache() {
    AnimatorController::ClearCache();
    AnimationClip::ClearCache();
}

}  // namespace engine
