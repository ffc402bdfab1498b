#pragma once

#include "engine/core/Ref.h"
#include "engine/reactive/CompositeDisposable.h"
#include "engine/scene/Component.h"

namespace engine {
class CanvasGroup;
}

/// Keeps its object active exactly while a canvas group's alpha is above 0, so a view faded out costs nothing in
/// the UI pass. From its start it watches the alpha once per frame (the current value at once); each change
/// activates the object for an alpha above 0 and deactivates it for 0 or below. The watch keeps running while the
/// object is inactive, so a rising alpha brings it back; it ends at teardown.
class KelSetActiveByCanvasGroupAlpha : public engine::Component {
    ENGINE_TYPE(KelSetActiveByCanvasGroupAlpha, engine::Component)
public:
    /// Made when the component is added; its settings come from the scene file.
    KelSetActiveByCanvasGroupAlpha() = default;

protected:
    /// The watched group: the one set in the editor, else the one on this object (added when missing).
    virtual engine::CanvasGroup* CanvasGroup();
    /// The subscriptions that end at teardown.
    virtual engine::CompositeDisposable& Disposables() { return disposables; }

    void Start() override;
    void OnTeardown() override;
    /// Starts the alpha watch.
    virtual void RegisterEventHandlers();
    /// Ends the alpha watch.
    virtual void UnRegisterEventHandlers();

private:
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::CompositeDisposable disposables;
};
