#pragma once

// Private to engine/scene: the runtime's state and the lifecycle steps shared by the scene classes.

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneRuntime.h"

namespace engine {

struct SceneRuntime::SceneData {
    int handle = 0;
    std::string name;
    std::string path;
    int buildIndex = -1;
    bool loaded = false;
    bool building = false;
    bool persistent = false;
    std::vector<GameObject*> roots;
};

/// One dispatch list per hook; see SceneRuntime for the rules while it is walked.
struct PhaseList {
    std::vector<Component*> items;
    std::vector<Component*> pendingAdds;
    bool walking = false;
    bool holes = false;
};

struct SceneRuntime::Impl {
    // The loaded scenes, and unloaded ones only until the request that unloaded them is over (its notifications
    // still read their names and build indexes); a game that loads level after level for days keeps no trail.
    std::vector<std::unique_ptr<SceneData>> scenes;
    int nextHandle = 1;
    int activeHandle = 0;
    int persistentHandle = 0;

    std::vector<BuildScene> buildList;
    SceneManager::ContentLoader contentLoader;
    Event<void(Scene, LoadSceneMode)> sceneLoaded;
    Event<void(Scene)> sceneUnloaded;
    Event<void(Scene, Scene)> activeSceneChanged;

    PhaseList lists[kHookPhaseCount];
    std::vector<Ref<Component>> pendingStart;
    std::vector<Ref<Component>> startBatch;
    std::vector<ObjectHandle> destroyQueue;
    std::vector<ObjectHandle> destroyBatch;
    struct DelayedDestroy {
        double dueTime;
        ObjectHandle target;
    };
    std::vector<DelayedDestroy> delayedDestroys;

    struct SceneRequest {
        int buildIndex = -1;
        LoadSceneMode mode = LoadSceneMode::Single;
        std::shared_ptr<AsyncOperation> operation;
        int unloadHandle = 0;
    };
    std::deque<SceneRequest> requests;
    std::vector<GameObject*> templates;

    // --- scenes ---
    SceneData* Find(int handle);
    SceneData& NewScene(std::string name, std::string path, int buildIndex);
    SceneData& ActiveOrDefault();
    SceneData& Persistent();
    void LoadNow(const SceneRequest& request);
    /// Destroys every root of `scene`, and the roots hooks add meanwhile; true when there was one.
    bool DestroyRoots(SceneData& scene);
    void UnloadNow(SceneData& scene, bool notify);
    /// Destroys the objects of several scenes that go together, then marks them unloaded (no notification).
    void UnloadAll(const std::vector<SceneData*>& unloading);
    /// Forgets the unloaded scenes; their handles then read as those of no scene.
    void ForgetUnloaded();

    // --- lifecycle ---
    static void CallHook(Component* c, void (Component::*hook)(), const char* hookName);
    static void RunCreation(Component* c);
    void MakeLive(Component* c);
    void MakeDead(Component* c);
    /// Runs MakeDead on every component of `o` that is still live.
    void MakeComponentsDead(GameObject& o);
    static void MarkActiveTree(GameObject* go);
    void RunActivation(GameObject* go);
    void Deactivate(GameObject* go);
    void RequestDestroy(GameObject* go);
    void RequestDestroy(Component* c);
    void DestroyNow(GameObject* go);
    void DestroyNow(Component* c);
    void TearDownTree(GameObject* root);
    /// Deletes a template (or a part of one) without hooks: templates never come to life.
    void DeleteTemplate(GameObject* templ);
    static bool ParentActive(const GameObject* go);

    // --- lists ---
    void AddToLists(Component* c);
    void RemoveFromLists(Component* c);
    static void Compact(PhaseList& list, int phase);
};

/// Collects `root` and its descendants, parents before children.
void CollectSubtree(GameObject* root, std::vector<GameObject*>& out);

}  // namespace engine
