/*
 * Registers the fields of a tutorial step definition and holds the one setter kept out of the
 * header, where KelTutorialItem is only forward declared; the fields it leaves unset keep the
 * header's defaults.
 */
#include "game/kit/tutorial/KelTutorialItemDefinition.h"

#include "game/kit/tutorial/KelTutorialItem.h"

ENGINE_REGISTER(KelTutorialItemDefinition, "game.kit") {
    Field("id", &KelTutorialItemDefinition::id);
    Field("tutorialItem", &KelTutorialItemDefinition::tutorialItem);
    Field("isEnabled", &KelTutorialItemDefinition::isEnabled);
    Field("isAutoHandled", &KelTutorialItemDefinition::isAutoHandled);
    Field("target", &KelTutorialItemDefinition::target);
    Field("pnlInfoPoint", &KelTutorialItemDefinition::pnlInfoPoint);
    Field("indicatorPoint", &KelTutorialItemDefinition::indicatorPoint);
}

void KelTutorialItemDefinition::SetTutorialItem(KelTutorialItem* value) {
    tutorialItem = value;
}
