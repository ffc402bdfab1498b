#pragma once

#include <functional>
#include <vector>

#include "engine/scene/Scene.h"

namespace engine {

/// The points of a frame at which the engine's own services (physics, navigation, animation, tweens, the
/// reactive layer, routines, input, rendering, preferences) do their work. The frame loop runs them in the
/// order of its phase table; services register once when they start.
enum class SystemPhase : int {
    InputSample,       // read the devices or the script into this frame's input
    PhysicsSimulate,   // one fixed step of simulation, then its trigger and contact hooks
    AfterPhysicsStep,  // routines waiting for the end of a fixed step
    AfterUpdate,       // tweens in normal mode, then the reactive layer's per-frame checks
    Routines,          // web transfers polled, then routine resumption and scaled timers
    Navigation,        // agents move
    Animation,         // controllers evaluate, animation events fire
    AfterLateUpdate,   // tweens in late mode
    Render,            // draw the frame
    EndOfFrame,        // end-of-frame waits; the preference store writes what changed
    Count
};

/// A table of service callbacks per frame phase, and of callbacks run when a scene's objects exist but have
/// not come to life yet (the navigation mesh is baked there, so that agents enabling at load find it).
class Systems {
public:
    using Callback = std::function<void()>;
    using SceneCallback = std::function<void(Scene)>;

    /// Adds a callback to `phase`; lower `order` runs first, equal orders in registration order.
    static void Register(SystemPhase phase, int order, Callback callback);
    /// Adds a callback run after a scene's objects were built and before their creation hooks.
    static void RegisterSceneBuilt(int order, SceneCallback callback);
    /// Adds a callback run when the runtime resets (services drop their state).
    static void RegisterReset(Callback callback);
    /// Runs the callbacks of `phase`.
    static void Run(SystemPhase phase);
    /// Runs the scene-built callbacks.
    static void RunSceneBuilt(Scene scene);
    /// Runs the reset callbacks.
    static void RunReset();
    /// Forgets every registered callback (tests start clean).
    static void Clear();
};

}  // namespace engine
