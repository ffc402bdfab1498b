/*
 * Clears a scene object away through one routine, Execute(), which the two lifecycle hooks reach
 * behind separate flags. With both flags set it can be called twice, and outside code may call it
 * as well, so it first checks whether the invoker is already being destroyed.
 */
#include "game/kit/debug/KelLogViewerInvoker.h"

#include "engine/core/Log.h"
#include "engine/scene/Objects.h"

ENGINE_REGISTER(KelLogViewerInvoker, "game.kit") {
    Field("invokeOnCreation", &KelLogViewerInvoker::invokeOnCreation);
    Field("invokeOnStart", &KelLogViewerInvoker::invokeOnStart);
    Field("logViewer", &KelLogViewerInvoker::logViewer);
}

void KelLogViewerInvoker::OnCreate() {
    if (invokeOnCreation)
        Execute();
}

void KelLogViewerInvoker::Start() {
    if (invokeOnStart)
        Execute();
}

void KelLogViewerInvoker::Execute() {
    if (IsDestroying())
        return;
    engine::GameObject* viewer = logViewer.Get();
    if (viewer == nullptr) {
        // Destroying our own object here would take everything else on it along, for a viewer that is not there.
        engine::Log::Warning("The log viewer invoker on '" + GetGameObject()->Name() +
                                 "' has no log viewer to remove; it removes only itself.",
                             this);
        engine::Destroy(this);
        return;
    }
    // The invoker's whole object goes after the viewer, so other components sharing that object
    // are removed with it.
    engine::Destroy(viewer);
    engine::Destroy(GetGameObject());
}
