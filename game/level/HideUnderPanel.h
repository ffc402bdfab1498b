#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

/// Hides its object's UI while a panel drawn over it is shown and covers part of it on the screen: the object's
/// canvas group turns invisible and lets taps through, so nothing pokes out half-hidden from under the panel and
/// no button is pressed unseen through it. Once the panel is gone or moved away the group is as it was.
///
/// The panel is `panel` where the prefab names it, otherwise found at start by its path under the root canvas
/// (`panelPath`); without it this does nothing.
class HideUnderPanel : public engine::Component {
    ENGINE_TYPE(HideUnderPanel, engine::Component)
public:
    HideUnderPanel() = default;

    /// True while the panel covers the object and it is hidden.
    bool Hidden() const { return hidden; }

protected:
    void Start() override;
    void LateUpdate() override;

private:
    friend struct engine::TypeBuilder<HideUnderPanel>;

    void SetHidden(bool value);

    std::string panelPath = "Tutorial/Overlay/PanelHome/InfoPanel";
    engine::Ref<engine::RectTransform> panel;
    engine::Ref<engine::RectTransform> rect;
    engine::Ref<engine::CanvasGroup> group;
    float shownAlpha = 1.0f;
    bool shownBlocksRaycasts = true;
    bool shownInteractable = true;
    bool hidden = false;
};
