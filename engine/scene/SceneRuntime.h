#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Hooks.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace engine {

class Component;
class GameObject;
class Object;

/// The state behind scenes, objects and time: the loaded scenes, the per-hook dispatch lists, the pending
/// start list, the destroy queue and the clock. The frame loop (engine/app) drives it phase by phase.
///
/// Lists change only between passes: a component that becomes live while its list is being walked joins
/// after that pass; one that leaves is skipped at once and compacted after the pass.
class SceneRuntime {
public:
    /// The one runtime of the process.
    static SceneRuntime& Get();
    /// Tears everything down without hooks and starts afresh (tests; the runner at start-up).
    static void Reset();

    // --- frame phases -----------------------------------------------------------------------------------
    /// Advances the clock by the host clock's `realDelta` seconds (the first frame uses the fixed step).
    void BeginFrame(double realDelta);
    /// Applies the scene loads requested before this call, or activates an asynchronous one that is ready; loads
    /// requested meanwhile (by the hooks of a load) wait for the next call.
    void ProcessSceneRequests();
    /// Before the first frame: applies the requested loads and those their hooks request, until none is left
    /// (or an asynchronous one waits for permission).
    void ProcessStartupSceneRequests();
    /// Number of fixed steps due this frame (pops them from the accumulator).
    int TakeFixedSteps();
    /// Enters or leaves a fixed step (time reads the fixed step inside).
    void BeginFixedStep();
    void EndFixedStep();
    /// Runs the start hooks of components that are due.
    void FlushPendingStarts();
    /// Calls one hook on every live component that overrides it.
    void RunHook(HookPhase phase);
    /// Removes destroyed objects and components (teardown hooks run here); also runs due delayed destroys.
    void FlushDestroyed();
    /// Quit: quit hooks, then disable and teardown of everything. No unload notifications.
    void Quit();

    // --- objects ----------------------------------------------------------------------------------------
    /// Visits every component of every active-in-hierarchy object of the loaded scenes; stop by returning false.
    void ForEachActiveComponent(const std::function<bool(Component*)>& visit);
    /// Visits every object (scene objects, their components and templates).
    void ForEachObjectEverywhere(const std::function<void(Object*)>& visit);
    /// The components of ForEachObjectEverywhere's objects, in the same order.
    void ForEachComponentEverywhere(const std::function<void(Component*)>& visit);
    /// Brings a new subtree to life when it is active in the hierarchy (creation and enable hooks).
    void Activate(GameObject* root);
    /// Registers a template object (never comes to life; found by the find-all query).
    void AddTemplate(GameObject* templ);
    void RemoveTemplate(GameObject* templ);
    /// Keeps a scene's objects from coming to life while it is filled (the asset check builds scenes this way).
    void MarkBuilding(Scene scene, bool building);
    /// Makes an object that belongs to `scene` but is not yet a root or a child of anything (cloning).
    GameObject* NewDetachedObject(std::string name, Scene scene);

    // --- time state (read through Time) -----------------------------------------------------------------
    struct Clock {
        int frameCount = 0;
        bool firstFrame = true;
        double realDelta = 0.02;
        double unscaledDelta = 0.02;
        double scaledDelta = 0.02;
        double time = 0;
        double unscaledTime = 0;
        double realtime = 0;
        double fixedTime = 0;
        double fixedDelta = 0.02;
        double timeScale = 1;
        double maximumDelta = 0.3333333;
        double levelLoadTime = 0;
        bool inFixedStep = false;
    };
    Clock clock;

    // Internals used by the scene classes of this module.
    struct SceneData;
    struct Impl;
    Impl& Internals() { return *impl; }
    ~SceneRuntime();

private:
    SceneRuntime();
    std::unique_ptr<Impl> impl;
};

}  // namespace engine
