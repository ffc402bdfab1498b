#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"

class KelTutorialItemIdentifier;

/// The subject of one tutorial step: it is started (Execute) when its step shows and reports its completion
/// (Complete), either from its own logic (a KelTutorialItemHandlerBase beside it) or, for an auto-handled step,
/// from the controller when its target is tapped.
class KelTutorialItem : public engine::Component {
    ENGINE_TYPE(KelTutorialItem, engine::Component)
public:
    /// A disabled item is skipped.
    bool IsEnabled() const { return isEnabled; }
    /// The item's own target rectangle, or null.
    engine::RectTransform* Target() const { return target.Get(); }
    /// The identifier on the item's own object (looked up on first use), or null.
    KelTutorialItemIdentifier* Identifier();
    /// True once Complete() ran, until the next Execute().
    bool IsCompleted() const { return isCompleted; }
    /// True from Execute() until Complete().
    bool IsRunning() const { return isRunning; }
    /// The info text of this step.
    const std::string& Text() const { return text; }
    /// Sets the info text of this step.
    void SetText(std::string value) { text = std::move(value); }

    /// Raised by Complete(); the controller listens here to go on to the next step.
    engine::Event<void()>& OnCompleted() { return onCompleted; }
    /// Raised by Execute().
    engine::Event<void()>& OnStarted() { return onStarted; }

    /// Marks the item done and raises OnCompleted.
    virtual void Complete();
    /// Marks the item running and raises OnStarted.
    virtual void Execute();

protected:
    /// Raises OnCompleted when it has handlers.
    virtual void InvokeOnCompleted();
    /// Raises OnStarted when it has handlers.
    virtual void InvokeOnStarted();
    /// Sets whether the item is done.
    void SetIsCompleted(bool value) { isCompleted = value; }
    /// Sets whether the item is running.
    void SetIsRunning(bool value) { isRunning = value; }

private:
    bool isEnabled = true;
    engine::Ref<engine::RectTransform> target;
    engine::Ref<KelTutorialItemIdentifier> identifier;
    std::string text;
    bool isCompleted = false;
    bool isRunning = false;
    engine::Event<void()> onCompleted;
    engine::Event<void()> onStarted;
};
