#pragma once

#include <string>
#include <vector>

namespace engine {

class GameObject;

/// A handle to a loaded (or once loaded) scene. Copies compare equal when they name the same scene; a handle
/// of an unloaded scene stays comparable but is no longer valid. Its name, path and build index are still there
/// for the notifications of its unload; once the load or unload that unloaded it is over, they read as those of
/// no scene (empty, empty, -1), and the handle is never given to another scene.
class Scene {
public:
    Scene() = default;
    explicit Scene(int handle) : handle(handle) {}

    /// The runtime's number for this scene; 0 means none.
    int Handle() const { return handle; }
    /// True while the scene is loaded.
    bool IsValid() const;
    /// True once its objects were made and until it unloads.
    bool IsLoaded() const;
    /// The scene's name (file name without folder and extension).
    const std::string& Name() const;
    /// The scene's path as given in the build list.
    const std::string& Path() const;
    /// The scene's position in the build list, or -1.
    int BuildIndex() const;
    /// Number of root objects.
    int RootCount() const;
    /// Appends the root objects in order.
    void GetRootGameObjects(std::vector<GameObject*>& out) const;
    /// True for the scene that holds the objects kept across scene loads.
    bool IsPersistent() const;

    friend bool operator==(const Scene&, const Scene&) = default;

private:
    int handle = 0;
};

}  // namespace engine
