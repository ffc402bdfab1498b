/*
 * Ties an object's active state to the alpha of a canvas group through a subscription made in
 * Start() and ended at teardown.
 */
#include "game/kit/effects/KelSetActiveByCanvasGroupAlpha.h"

#include "engine/reactive/ObserveEveryValueChanged.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "game/foundation/KelComponentExt.h"

ENGINE_REGISTER(KelSetActiveByCanvasGroupAlpha, "game.kit") {
    Field("canvasGroup", &KelSetActiveByCanvasGroupAlpha::canvasGroup);
}

engine::CanvasGroup* KelSetActiveByCanvasGroupAlpha::CanvasGroup() {
    // The group found or added is kept, so later calls return the same one until that reference
    // goes dead.
    if (!canvasGroup)
        canvasGroup = KelComponentExt::GetOrAddComponent<engine::CanvasGroup>(*this);
    return canvasGroup.Get();
}

// The watch isn't tied to enabling: its own handler deactivates the object, and a watch that ended
// there could never bring it back.
void KelSetActiveByCanvasGroupAlpha::Start() {
    RegisterEventHandlers();
}

void KelSetActiveByCanvasGroupAlpha::OnTeardown() {
    UnRegisterEventHandlers();
}

void KelSetActiveByCanvasGroupAlpha::RegisterEventHandlers() {
    // The handler holds this reference instead of the component and tests it before each use.
    engine::Ref<engine::GameObject> object(GetGameObject());
    Disposables().Add(engine::ObserveEveryValueChanged(CanvasGroup(), [](const engine::CanvasGroup& group) {
                          return group.Alpha();
                      }).Subscribe([object](float alpha) {
        if (object)
            object->SetActive(alpha > 0.0f);
    }));
}

void KelSetActiveByCanvasGroupAlpha::UnRegisterEventHandlers() {
    Disposables().Dispose();
}
