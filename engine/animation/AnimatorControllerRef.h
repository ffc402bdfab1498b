#pragma once

#include <memory>
#include <string>

#include "engine/animation/AnimatorController.h"
#include "engine/reflect/FieldIO.h"

namespace engine {

/// The controller field of an Animator: the resource path written in scene and prefab files, and the asset it
/// names once loaded. Copying shares the asset, so instantiated copies play the same controller.
struct AnimatorControllerRef {
    /// The resource path ("Animation/Character"); empty when the asset was given in code.
    std::string path;
    /// The loaded controller, or null when none is set or loading failed.
    std::shared_ptr<const AnimatorController> asset;
};

/// Reads a resource path (or null for none) and loads the controller through the shared cache; a controller
/// that cannot be loaded is reported at the field's place as well as in its own file.
bool ReadValue(const Json& j, AnimatorControllerRef& out, ReadContext& ctx);

}  // namespace engine
