#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

/// Removes the in-game log viewer from a running game (a build for players): Execute() destroys the log viewer's
/// object and then the invoker's own object, on creation or at start as set. Without a log viewer it warns and
/// removes only itself, leaving its object and whatever else is on it alone.
class KelLogViewerInvoker : public engine::Component {
    ENGINE_TYPE(KelLogViewerInvoker, engine::Component)
public:
    /// Made when the component is added; its settings come from the scene file.
    KelLogViewerInvoker() = default;

    /// Destroys the log viewer's object and this object (see the class comment).
    void Execute();

protected:
    void OnCreate() override;
    void Start() override;

private:
    bool invokeOnCreation = false;
    bool invokeOnStart = true;
    engine::Ref<engine::GameObject> logViewer;
};
