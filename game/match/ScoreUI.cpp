/*
 * Gives each scored character a floating label and keeps it above the character, facing the
 * camera. Start builds the labels from the ScoreManager's dictionary, so that must be filled by
 * then, which the manager does in its OnCreate. Update refreshes position and number every frame,
 * while the score and death events only add the punch and the hiding. All of them reach a label
 * through textDictionary, keyed by the character's transform.
 */
#include "game/match/ScoreUI.h"

#include <charconv>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/Objects.h"
#include "engine/tween/Tweens.h"
#include "game/foundation/KelMessageBus.h"
#include "game/foundation/PlaySettings.h"
#include "game/match/ScoreManager.h"

ENGINE_REGISTER(ScoreUI, "game.match") {
    Field("scorePositionOffset", &ScoreUI::scorePositionOffset);
}

namespace {

constexpr const char* kScoreTextPath = "Prefabs/ScoreText";

// Writes `value` in decimal digits without allocating (labels are refreshed every frame).
void SetNumber(engine::Text& text, int value) {
    char digits[16];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    // to_chars writes no terminating zero, so the length comes from the end pointer it returns.
    text.SetText(std::string_view(digits, static_cast<std::size_t>(result.ptr - digits)));
}

}  // namespace

void ScoreUI::Start() {
    scoreTextTemplate = engine::Resources::Load<engine::GameObject>(kScoreTextPath);
    scoreCanvas = GetGameObject()->GetComponentInChildren<engine::Canvas>();
    scoreManager = GetGameObject()->GetComponent<ScoreManager>();
    const std::string& name = GetGameObject()->Name();
    if (scoreTextTemplate == nullptr)
        engine::Log::Error("ScoreUI on \"" + name + "\": the label template \"" + kScoreTextPath +
                               "\" could not be loaded, so no scores are shown",
                           this);
    if (!scoreCanvas)
        engine::Log::Error("ScoreUI on \"" + name + "\": no Canvas on it or below it, so no scores are shown", this);
    if (!scoreManager)
        engine::Log::Error("ScoreUI on \"" + name + "\": no ScoreManager on the same object", this);
    // Labels are made in this one pass, so a character that enters the dictionary later gets none.
    if (scoreTextTemplate != nullptr && scoreCanvas && scoreManager) {
        for (const auto& [character, score] : scoreManager->ScoreDictionary()) {
            engine::GameObject* label = engine::Instantiate(scoreTextTemplate, scoreCanvas->GetTransform());
            auto* text = label->GetComponentInChildren<engine::Text>(true);
            if (text == nullptr)
                engine::Log::Error("ScoreUI: \"" + std::string(kScoreTextPath) + "\" has no Text", this);
            // The entry is stored even when the text is null; Update and both event handlers test
            // for that and skip it.
            textDictionary.Set(character, engine::Ref<engine::Text>(text));
        }
    }
    // Subscribed even when a part is missing: with no labels built, the handlers find no entry and
    // return.
    KelMessageBus::OnEvent<EventManager::OnCharacterScored>()
        .Subscribe([this](const EventManager::OnCharacterScored& e) { OnCharacterScored(e); })
        .AddTo(disposables);
    KelMessageBus::OnEvent<EventManager::OnCharacterDeath>()
        .Subscribe([this](const EventManager::OnCharacterDeath& e) { OnCharacterDeath(e); })
        .AddTo(disposables);
}

void ScoreUI::OnTeardown() {
    // Both handlers capture this, so they must not outlive the component.
    disposables.Dispose();
}

void ScoreUI::Update() {
    if (!scoreManager)
        return;
    const engine::Camera* camera = engine::Camera::Main();
    for (const auto& [character, label] : textDictionary) {
        // Either the character or its label may be gone while its entry remains.
        if (!character || !label)
            continue;
        engine::Transform* t = label->GetTransform();
        t->SetPosition(character->Position() + scorePositionOffset);
        if (camera != nullptr)
            t->LookAt(camera->GetTransform()->Position(), engine::Vector3::Up());
        if (const int* score = scoreManager->ScoreDictionary().Find(character))
            SetNumber(*label, *score);
    }
}

void ScoreUI::OnCharacterScored(const EventManager::OnCharacterScored& evnt) {
    const engine::Ref<engine::Text>* found = textDictionary.Find(evnt.Character);
    if (found == nullptr || !*found)
        return;
    engine::Ref<engine::Transform> label = (*found)->GetTransform();
    // A punch still running would go on writing the scale after the reset below, so it is stopped
    // first.
    engine::Tweens::Kill(engine::Ref<engine::Object>(label.Get()));
    label->SetLocalScale(engine::Vector3::One());
    // Written at once from the event, so the number is right when the punch starts instead of
    // waiting for the next Update.
    SetNumber(**found, evnt.Score);
    if (PlaySettings::ReducedMotion())
        return;  // the number changes; the label does not jump
    engine::Tweens::PunchScale(label, engine::Vector3(1.5f, 1.5f, 1.5f), 0.1f, 10, 1.0f)
        .SetEase(engine::Ease::OutBack)
        .OnComplete([label] {
            if (label)
                label->SetLocalScale(engine::Vector3::One());
        });
}

void ScoreUI::OnCharacterDeath(const EventManager::OnCharacterDeath& evnt) {
    // Only the object is switched off; the dictionary entry stays, so Update still finds the label
    // and keeps its number current.
    if (const engine::Ref<engine::Text>* found = textDictionary.Find(evnt.Character); found != nullptr && *found)
        (*found)->GetGameObject()->SetActive(false);
}
