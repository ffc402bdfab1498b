/*
 * Keeps the state of one tutorial step and tells listeners when it changes. Execute and Complete
 * set both flags before they raise their event, so a handler that asks the item already sees the
 * new state.
 */
#include "game/kit/tutorial/KelTutorialItem.h"

#include "engine/scene/GameObject.h"
#include "game/kit/tutorial/KelTutorialItemIdentifier.h"

ENGINE_REGISTER(KelTutorialItem, "game.kit") {
    Field("isEnabled", &KelTutorialItem::isEnabled);
    Field("target", &KelTutorialItem::target);
    Field("identifier", &KelTutorialItem::identifier);
    Field("text", &KelTutorialItem::text);
}

KelTutorialItemIdentifier* KelTutorialItem::Identifier() {
    // A link that is already set wins over the lookup; while none is found, each call looks again.
    if (!identifier)
        identifier = GetComponent<KelTutorialItemIdentifier>();
    return identifier.Get();
}

void KelTutorialItem::Complete() {
    SetIsCompleted(true);
    SetIsRunning(false);
    InvokeOnCompleted();
}

void KelTutorialItem::Execute() {
    SetIsCompleted(false);
    SetIsRunning(true);
    InvokeOnStarted();
}

void KelTutorialItem::InvokeOnCompleted() {
    if (onCompleted.Count() > 0)
        onCompleted.Invoke();
}

void KelTutorialItem::InvokeOnStarted() {
    if (onStarted.Count() > 0)
        onStarted.Invoke();
}
