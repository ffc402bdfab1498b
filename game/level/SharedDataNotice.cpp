/*
 * Sets the notice element's active state once, at creation, from the store's read-only flag; an
 * unset reference changes nothing.
 */
#include "game/level/SharedDataNotice.h"

#include "engine/platform/PreferenceStore.h"
#include "engine/scene/GameObject.h"

ENGINE_REGISTER(SharedDataNotice, "game.level") {
    Field("notice", &SharedDataNotice::notice);
}

void SharedDataNotice::OnCreate() {
    if (engine::RectTransform* element = notice.Get())
        element->GetGameObject()->SetActive(engine::PreferenceStore::Shared().IsReadOnly());
}
