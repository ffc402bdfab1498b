#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/RectTransform.h"

class KelTutorialItem;

/// One step of a tutorial as the scene lists it: which item it shows (linked, by identifier id, or as the item on
/// its target), whether it is on and whether a tap on its target completes it, and where the indicator and the
/// info panel go for it.
struct KelTutorialItemDefinition {
    ENGINE_ROOT_TYPE(KelTutorialItemDefinition)
public:
    /// The id of the KelTutorialItemIdentifier that names the item (exact, case-sensitive).
    const std::string& Id() const { return id; }
    /// The item linked directly, or null.
    KelTutorialItem* TutorialItem() const { return tutorialItem.Get(); }
    /// A disabled definition is skipped.
    bool IsEnabled() const { return isEnabled; }
    /// True when a tap that begins on the target completes the item.
    bool IsAutoHandled() const { return isAutoHandled; }
    /// The rectangle to tap, or null.
    engine::RectTransform* Target() const { return target.Get(); }
    /// Where the info panel goes for this step, or null.
    engine::RectTransform* InfoPanelPoint() const { return pnlInfoPoint.Get(); }
    /// Where the indicator goes for this step, or null.
    engine::RectTransform* IndicatorPoint() const { return indicatorPoint.Get(); }

    /// Sets the identifier id (for definitions made by code).
    void SetId(std::string value) { id = std::move(value); }
    /// Links the item directly.
    void SetTutorialItem(KelTutorialItem* value);
    /// Turns the definition on or off.
    void SetIsEnabled(bool value) { isEnabled = value; }
    /// Sets whether a tap on the target completes the item.
    void SetIsAutoHandled(bool value) { isAutoHandled = value; }
    /// Sets the rectangle to tap.
    void SetTarget(engine::RectTransform* value) { target = value; }
    /// Sets where the info panel goes.
    void SetInfoPanelPoint(engine::RectTransform* value) { pnlInfoPoint = value; }
    /// Sets where the indicator goes.
    void SetIndicatorPoint(engine::RectTransform* value) { indicatorPoint = value; }

private:
    std::string id;
    engine::Ref<KelTutorialItem> tutorialItem;
    bool isEnabled = true;
    bool isAutoHandled = true;
    engine::Ref<engine::RectTransform> target;
    engine::Ref<engine::RectTransform> pnlInfoPoint;
    engine::Ref<engine::RectTransform> indicatorPoint;
};
