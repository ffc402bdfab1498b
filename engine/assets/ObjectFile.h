#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace engine {

class GameObject;

/// Scene and prefab files: JSON lists of objects with their components, children, prefab instances with
/// overrides, and references to other objects by path. A file is parsed once and kept; each use builds new
/// objects from the parsed model.
///
///     { "objects": [
///       { "name": "Player", "tag": "Character", "layer": "Character", "position": [0, 0, -6],
///         "components": [ { "type": "Rigidbody", "mass": 1 } ],
///         "children": [ { "prefab": "Prefabs/Characters/Rig", "name": "Rig" } ] },
///       { "prefab": "Prefabs/Ball", "name": "Ball (1)", "position": [2, 0.3, 0],
///         "components": [ { "type": "BallController", "speed": 5 } ],
///         "overrides": { "Mesh": { "active": false } } } ] }
///
/// A reference field takes {"ref": "Root/Child", "component": "Button"} (a path from a root object of the
/// same file; in a prefab, from its root) or a resource path string ("Prefabs/HeartImage"). Every problem is
/// reported with the file and the JSON path; the object is still built with what could be read.
class ObjectFile {
public:
    /// Fills a scene of the build list from its file (the scene manager's content loader).
    static bool LoadSceneContent(Scene target, const BuildScene& entry);
    /// Fills `target` from the scene file `file` (tests and tools).
    static bool BuildSceneFromFile(Scene target, const std::string& file);
    /// Builds the template of a prefab file (one root object).
    static std::unique_ptr<GameObject> BuildPrefab(const std::string& resourcePath, const std::string& file);
    /// The parsed file, or null after reporting why it could not be read.
    static std::shared_ptr<const nlohmann::ordered_json> Parse(const std::string& file);
    /// Forgets parsed files (they are read again on next use).
    static void ClearCache();
    /// Makes the scene manager build scenes from files, and the resource loader build prefabs.
    static void Install();
};

}  // namespace engine
