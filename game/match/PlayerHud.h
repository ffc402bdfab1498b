#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/reactive/CompositeDisposable.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

class HealthManager;
class ScoreManager;

/// The fixed HUD row on the screen: the player's own hearts on one side and its score on the other, read from
/// the level's HealthManager and ScoreManager every frame (the player is their first character); once the player
/// is knocked out every heart shows lost, since the knock-out itself is not counted down as damage. Lost hearts
/// turn into grey outlines, like the rows over the characters. With `leftHanded` the two sides swap, so the
/// hearts sit where the thumb does not cover them; it follows the stored handedness setting. On a narrow
/// screen (a tall phone) the hearts and the score shrink to the room beside the level label, so the row never
/// runs under it.
class PlayerHud : public engine::Component {
    ENGINE_TYPE(PlayerHud, engine::Component)
public:
    PlayerHud() = default;

    /// Sets the row of hearts and the score label (scene files set them by reference).
    void Bind(engine::RectTransform* heartRow, engine::Text* scoreText) {
        hearts = heartRow;
        score = scoreText;
    }
    /// Puts the hearts on the right and the score on the left (true) or the other way round.
    void SetLeftHanded(bool value);
    /// True when the hearts are on the right.
    bool LeftHanded() const { return leftHanded; }
    /// The player's health as the HUD shows it (-1 before the match managers were found).
    int ShownHealth() const { return shownHealth; }
    /// The player's score as the HUD shows it.
    int ShownScore() const { return shownScore; }

protected:
    void Start() override;
    void Update() override;
    void OnTeardown() override;

private:
    friend struct engine::TypeBuilder<PlayerHud>;

    void PlaceSides();
    /// Narrows the hearts and the score to the room between the screen's edge and the level label.
    void FitBesideTheLabel();
    /// Pixels between `rect`'s outer edge and the label, less a gap, in `rect`'s own units.
    float RoomBesideTheLabel(const engine::RectTransform& rect, bool onLeft) const;

    engine::Ref<engine::RectTransform> hearts;
    engine::Ref<engine::Text> score;
    bool leftHanded = false;
    engine::Ref<HealthManager> health;
    engine::Ref<ScoreManager> scores;
    engine::Ref<engine::Transform> player;
    std::vector<engine::Ref<engine::Image>> heartImages;
    engine::Ref<engine::RectTransform> label;
    float heartsWidth = 0.0f;
    float scoreWidth = 0.0f;
    float fittedHeart = 0.0f;
    int shownHealth = -1;
    int shownScore = -1;
    int settingsVersion = 0;
    bool knockedOut = false;
    engine::CompositeDisposable disposables;
};
