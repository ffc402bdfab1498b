/*
 * Drives a frame by calling the scene runtime and the registered systems in a fixed order. Starts
 * are flushed before each group of hooks and destroyed objects after it, so later phases work on
 * an up-to-date scene.
 */
#include "engine/app/FrameLoop.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneRuntime.h"
#include "engine/scene/Systems.h"

namespace engine {

void FrameLoop::RunFrame(double realDelta) {
    SceneRuntime& rt = SceneRuntime::Get();
    rt.BeginFrame(realDelta);
    rt.ProcessSceneRequests();
    Systems::Run(SystemPhase::InputSample);
    rt.FlushPendingStarts();

    // The step count is taken once per frame. At zero the block is skipped; at three it runs three
    // times, with starts and destruction settled inside each step.
    for (int steps = rt.TakeFixedSteps(); steps > 0; --steps) {
        rt.BeginFixedStep();
        rt.FlushPendingStarts();
        rt.RunHook(HookPhase::PhysicsStep);
        Systems::Run(SystemPhase::PhysicsSimulate);
        Systems::Run(SystemPhase::AfterPhysicsStep);
        rt.FlushDestroyed();
        rt.EndFixedStep();
    }

    rt.FlushPendingStarts();
    rt.RunHook(HookPhase::Update);
    Systems::Run(SystemPhase::AfterUpdate);
    Systems::Run(SystemPhase::Routines);
    rt.FlushDestroyed();
    Systems::Run(SystemPhase::Navigation);
    Systems::Run(SystemPhase::Animation);
    rt.FlushPendingStarts();
    rt.RunHook(HookPhase::LateUpdate);
    Systems::Run(SystemPhase::AfterLateUpdate);
    rt.FlushDestroyed();
    Systems::Run(SystemPhase::Render);
    Systems::Run(SystemPhase::EndOfFrame);
    rt.FlushPendingStarts();
}

void FrameLoop::RunFrames(int frames, double delta) {
    for (int i = 0; i < frames; ++i)
        RunFrame(delta);
}

bool FrameLoop::LoadFirstScene() {
    if (SceneManager::SceneCountInBuildSettings() == 0) {
        Log::Error("the build list is empty: there is no first scene to load");
        return false;
    }
    SceneManager::LoadScene(0);
    // Handles the request just made, so the scene does not have to wait for the first RunFrame to
    // process it.
    SceneRuntime::Get().ProcessStartupSceneRequests();
    return true;
}

}  // namespace engine
