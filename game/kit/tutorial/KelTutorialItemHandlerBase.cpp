/*
 * Binds a handler to the tutorial item beside it: Start adds one callback for completion and one
 * for the start, and OnTeardown removes them by the ids that Start kept.
 */
#include "game/kit/tutorial/KelTutorialItemHandlerBase.h"

#include "engine/scene/GameObject.h"
#include "game/kit/tutorial/KelTutorialItem.h"

ENGINE_REGISTER(KelTutorialItemHandlerBase, "game.kit") {
    Field("tutorialItem", &KelTutorialItemHandlerBase::tutorialItem);
}

KelTutorialItem* KelTutorialItemHandlerBase::TutorialItem() {
    if (!tutorialItem)
        tutorialItem = GetComponent<KelTutorialItem>();
    return tutorialItem.Get();
}

void KelTutorialItemHandlerBase::Start() {
    KelTutorialItem* item = TutorialItem();
    if (item == nullptr)
        return;
    // Kept apart from tutorialItem, so that teardown unsubscribes from the very item used here.
    listenedItem = item;
    completedId = item->OnCompleted().Add([this] { WhenCompleted(); });
    startedId = item->OnStarted().Add([this] { WhenStarted(); });
}

void KelTutorialItemHandlerBase::OnTeardown() {
    if (KelTutorialItem* item = listenedItem.Get()) {
        item->OnCompleted().Remove(completedId);
        item->OnStarted().Remove(startedId);
    }
    listenedItem = nullptr;
}
