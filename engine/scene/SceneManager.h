#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/reflect/Enum.h"
#include "engine/scene/Scene.h"

namespace engine {

class GameObject;

/// How a scene load treats the scenes already loaded.
enum class LoadSceneMode { Single = 0, Additive = 1 };

/// A scene load in progress. Activation happens at the start of a later frame, never inside the request.
class AsyncOperation {
public:
    /// 0..1; stops at 0.9 while activation is not allowed.
    float Progress() const { return progress; }
    /// True once the scene is active.
    bool IsDone() const { return done; }
    /// When false, the load waits at 0.9 (and so does every later load).
    bool AllowSceneActivation() const { return allowActivation; }
    void SetAllowSceneActivation(bool allow) { allowActivation = allow; }
    /// Raised after the scene-loaded notification.
    Event<void(AsyncOperation&)> completed;

private:
    friend class SceneRuntime;
    float progress = 0;
    bool done = false;
    bool allowActivation = true;
};

/// One scene of the build list.
struct BuildScene {
    std::string name;
    std::string path;
};

/// Loads scenes from the build list and tells who listens when scenes load, unload and change.
class SceneManager {
public:
    /// Requests a load by build index; it happens at the start of the next frame. Unknown: error, nothing.
    static void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    /// Requests a load by name (or path); the first match in build order.
    static void LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    /// Starts an asynchronous load; null (and an error) for an unknown scene.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name,
                                                          LoadSceneMode mode = LoadSceneMode::Single);
    /// Requests that an additively loaded scene unload at the start of the next frame.
    static void UnloadSceneAsync(Scene scene);
    /// Makes an empty scene at once (tests and tools build scenes in code).
    static Scene CreateScene(std::string name);

    /// The scene new objects go to.
    static Scene GetActiveScene();
    static bool SetActiveScene(Scene scene);
    /// Loaded scenes, not counting the one that keeps objects across loads.
    static int SceneCount();
    static Scene GetSceneAt(int index);
    static Scene GetSceneByName(std::string_view name);
    static Scene GetSceneByBuildIndex(int buildIndex);

    /// Number of scenes in the build list.
    static int SceneCountInBuildSettings();
    /// The path of the build list's scene at `buildIndex`, or "" when out of range.
    static std::string GetScenePathByBuildIndex(int buildIndex);
    /// The build index of a scene path or name, or -1.
    static int GetBuildIndexByScenePath(std::string_view path);
    /// Replaces the build list.
    static void SetBuildList(std::vector<BuildScene> scenes);
    static const std::vector<BuildScene>& BuildList();

    /// Keeps a root object (and its subtree) alive across scene loads; a warning and nothing for non-roots.
    static void DontDestroyOnLoad(GameObject* object);

    /// Raised after a scene was loaded (its objects created and enabled, before their start hooks).
    static Event<void(Scene, LoadSceneMode)>& SceneLoaded();
    /// Raised after a scene's objects were torn down.
    static Event<void(Scene)>& SceneUnloaded();
    /// Raised when the active scene changes (previous, next).
    static Event<void(Scene, Scene)>& ActiveSceneChanged();

    /// Fills a new scene with its objects (the asset layer installs this). Returns false when it failed.
    using ContentLoader = std::function<bool(Scene target, const BuildScene& entry)>;
    static void SetContentLoader(ContentLoader loader);
};

}  // namespace engine

ENGINE_ENUM(engine::LoadSceneMode, Single, Additive);
