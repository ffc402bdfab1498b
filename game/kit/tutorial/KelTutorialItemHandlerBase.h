#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

class KelTutorialItem;

/// Gives a tutorial item its own behaviour: a derived handler beside the item hears when its step starts
/// (WhenStarted) and ends (WhenCompleted), and calls the item's Complete() once the player has done what the step
/// asks. It listens from its start hook until its teardown.
class KelTutorialItemHandlerBase : public engine::Component {
    ENGINE_TYPE(KelTutorialItemHandlerBase, engine::Component)
public:
    /// The item on the handler's own object (looked up on first use), or null.
    KelTutorialItem* TutorialItem();

protected:
    /// Listens to the item's completion and start.
    void Start() override;
    /// Stops listening.
    void OnTeardown() override;
    /// Runs when the item completes (nothing by default).
    virtual void WhenCompleted() {}
    /// Runs when the item is started (nothing by default).
    virtual void WhenStarted() {}

private:
    engine::Ref<KelTutorialItem> tutorialItem;
    engine::Ref<KelTutorialItem> listenedItem;
    engine::Event<void()>::Id completedId = 0;
    engine::Event<void()>::Id startedId = 0;
};
