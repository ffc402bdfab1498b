/*
 * Ties a tutorial to the level's messages. The start handler fills in the texts and activates the
 * tutorial's object if the stored record still stands at the first level, and the end handler
 * closes it. Both subscriptions capture this component and sit in one disposable set, which
 * teardown ends.
 */
#include "game/level/FirstLevelTutorial.h"

#include "engine/platform/FormatError.h"
#include "engine/scene/GameObject.h"
#include "game/foundation/KelEnumExt.h"
#include "game/foundation/KelMessageBus.h"
#include "game/foundation/VexHostPrefKeys.h"
#include "game/foundation/VexLevelEvents.h"
#include "game/kit/tutorial/KelTutorialController.h"
#include "game/level/VexLevelInfoEntity.h"

ENGINE_REGISTER(FirstLevelTutorial, "game.level") {
    Field("tutorial", &FirstLevelTutorial::tutorial);
    Field("title", &FirstLevelTutorial::title);
    Field("initialText", &FirstLevelTutorial::initialText);
    Field("lastText", &FirstLevelTutorial::lastText);
}

bool FirstLevelTutorial::IsFirstLevelOfFreshGame() const {
    try {
        std::unique_ptr<VexLevelInfoEntity> record =
            KelEnumExt::GetObject<VexLevelInfoEntity>(VexHostPrefKeys::LevelInfo);
        // No record and an index of 0 both count as fresh; an index of 1 does not.
        return record == nullptr || record->FakeLevelIndex() == 0;
    } catch (const engine::FormatError&) {
        // The level record service sets a damaged record aside and starts a fresh one, whose count is 0.
        return true;
    }
}

void FirstLevelTutorial::Start() {
    disposables.Add(KelMessageBus::OnEvent<VexLevelEvents::OnStart>().Subscribe(
        [this](const VexLevelEvents::OnStart&) { HandleOnStart(); }));
    disposables.Add(KelMessageBus::OnEvent<VexLevelEvents::OnEnd>().Subscribe(
        [this](const VexLevelEvents::OnEnd&) { HandleOnEnd(); }));
}

void FirstLevelTutorial::OnTeardown() {
    disposables.Dispose();
}

void FirstLevelTutorial::HandleOnStart() {
    KelTutorialController* shown = tutorial.Get();
    // The record is read last, only when there is a tutorial and its object is still off; one
    // already active keeps its texts.
    if (shown == nullptr || shown->GetGameObject()->ActiveSelf() || !IsFirstLevelOfFreshGame())
        return;
    // The texts go in before the activation, so that they are in place when the tutorial opens.
    shown->SetTitleText(title);
    shown->SetInitialInfoText(initialText);
    shown->SetLastInfoText(lastText);
    shown->GetGameObject()->SetActive(true);
}

void FirstLevelTutorial::HandleOnEnd() {
    KelTutorialController* shown = tutorial.Get();
    if (shown != nullptr && shown->GetGameObject()->ActiveInHierarchy())
        shown->Close();
}
