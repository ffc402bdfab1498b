/*
 * Turns ball contacts into points for the ball's owner. OnCreate gives each character a zero entry
 * before it attaches a contact trigger to each ball found, and the triggers feed BallCollision,
 * which filters the contact, raises the total and publishes it.
 */
#include "game/match/ScoreManager.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/KelLayerMaskExt.h"
#include "game/foundation/KelMessageBus.h"
#include "game/match/BallController.h"

ENGINE_REGISTER(ScoreManager, "game.match") {}

void ScoreManager::OnCreate() {
    // The base class goes first because InitDictionary and InitEvents use members inherited from
    // it.
    ManagerBase::OnCreate();
    characterLayer = engine::LayerMask::GetMask({"Character"});
    InitDictionary();
    InitEvents();
}

void ScoreManager::InitDictionary() {
    for (const engine::Ref<engine::Transform>& character : characters) {
        if (character)
            scoreDictionary.Set(character, 0);
    }
}

void ScoreManager::InitEvents() {
    for (BallController* ball : engine::FindObjectsOfType<BallController>()) {
        auto* trigger = ball->GetGameObject()->AddComponent<ObservableCollisionParamTrigger>();
        trigger->OnContactAsObservable()
            .Subscribe([this](const ObservableCollisionParamTrigger::Param& p) { BallCollision(p); })
            .AddTo(disposables);
    }
}

void ScoreManager::BallCollision(const ObservableCollisionParamTrigger::Param& param) {
    const engine::Collision& contact = param.collision;
    // Contacts with walls, floor or other objects outside the character layer end here.
    if (!contact.gameObject || !KelLayerMaskExt::Contains(characterLayer, contact.gameObject->Layer()))
        return;
    if (!param.transform)
        return;
    const BallController* ball = param.transform->GetGameObject()->GetComponent<BallController>();
    if (ball == nullptr || ball->Owner() == nullptr)
        return;
    // A ball in its owner's hands is no throw: characters pressed together touch it again and again (points by
    // the dozen with nobody hit), so only a ball that is flying or lying scores.
    if (ball->State() == BallState::InHand)
        return;
    engine::Ref<engine::Transform> owner = ball->Owner();
    // An owner touching their own loose ball earns nothing.
    if (owner == contact.transform)
        return;
    // Find gives a pointer into the dictionary, so the increment below changes the stored score
    // itself. An owner without an entry is not added.
    int* score = scoreDictionary.Find(owner);
    if (score == nullptr)
        return;
    ++*score;
    EventManager::OnCharacterScored scored;
    scored.Character = owner;
    scored.Score = *score;
    // Published after the increment, so a listener that reads ScoreDictionary sees the same total
    // as the event carries.
    KelMessageBus::Publish(scored);
}
