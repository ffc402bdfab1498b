#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/reactive/CompositeDisposable.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/foundation/EventManager.h"
#include "game/match/CharacterDictionary.h"

class ScoreManager;

/// Shows every character's score as a label floating above it, on a world-space canvas below this component;
/// it sits beside the ScoreManager whose scores it shows. A new score punches its label; a death hides it (the
/// score may still grow unseen).
///
/// Before each punch and when it ends the label's scale goes back to (1, 1, 1), so that quick successive scores
/// cannot leave a label swollen.
class ScoreUI : public engine::Component {
    ENGINE_TYPE(ScoreUI, engine::Component)
public:
    /// Labels float three units above their characters unless the scene says otherwise.
    ScoreUI() : scorePositionOffset(engine::Vector3::Up() * 3.0f) {}

    /// Offset from a character's position to its label.
    engine::Vector3 ScorePositionOffset() const { return scorePositionOffset; }
    /// Each character's label.
    const CharacterDictionary<engine::Ref<engine::Text>>& TextDictionary() const { return textDictionary; }

protected:
    void Start() override;
    void Update() override;
    void OnTeardown() override;

private:
    friend struct engine::TypeBuilder<ScoreUI>;

    void OnCharacterScored(const EventManager::OnCharacterScored& evnt);
    void OnCharacterDeath(const EventManager::OnCharacterDeath& evnt);

    engine::Vector3 scorePositionOffset;
    engine::GameObject* scoreTextTemplate = nullptr;
    engine::Ref<engine::Canvas> scoreCanvas;
    engine::Ref<ScoreManager> scoreManager;
    CharacterDictionary<engine::Ref<engine::Text>> textDictionary;
    engine::CompositeDisposable disposables;
};
