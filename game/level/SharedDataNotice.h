#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"

/// Tells the player, on the start screen, that this game saves nothing: another running game holds the data
/// directory, so the preference store only read it (see engine::PreferenceStore). The notice element is inactive
/// in the prefab and shown only then; every other run looks as it always did.
class SharedDataNotice final : public engine::Component {
    ENGINE_TYPE(SharedDataNotice, engine::Component)
public:
    /// The element shown while the store is read-only, or null.
    engine::RectTransform* Notice() const { return notice.Get(); }

protected:
    /// Shows or hides the notice as the store stands (it is opened before any scene loads).
    void OnCreate() override;

private:
    engine::Ref<engine::RectTransform> notice;
};
