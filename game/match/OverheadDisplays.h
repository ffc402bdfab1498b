#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/reactive/CompositeDisposable.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"

namespace engine {
class Camera;
}
class HealthManager;
class ScoreUI;

/// Keeps the heart rows and score labels over the characters readable: late in every frame it places each
/// character's row and label at its character (so they follow at the frame rate), then moves any display that
/// would cover the level label, the HUD row, the pause button or the tutorial's panel, run off the screen's edge or
/// cover a display placed before it, to the nearest place on the screen where it does none of these (beside or below
/// what is in the way, or under its character's feet). The player's display is placed first, and the others keep
/// off the player's character where they can. Once the level is won or
/// lost the world-space displays are hidden, so that nothing shows through the end screens.
///
/// It finds the level's HealthManager and ScoreUI at start; without them it does nothing.
class OverheadDisplays : public engine::Component {
    ENGINE_TYPE(OverheadDisplays, engine::Component)
public:
    /// A display's rectangle on the screen, in pixels (origin bottom-left).
    struct ScreenBox {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        /// True when the two boxes share some area (touching edges do not count).
        bool Overlaps(const ScreenBox& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    };

    OverheadDisplays() = default;

    /// Number of pairs of shown displays that cover each other on screen as they are placed now.
    int CountOverlaps() const;
    /// Whether displays are moved apart (the game leaves it on; off shows them where the managers put them).
    bool SpreadApart() const { return spreadApart; }
    /// Number of displays covering the level label, the HUD row's hearts and score, the pause button or the
    /// tutorial's panel.
    int CountCoveringTheHud() const;
    /// Number of other characters' displays covering the player's character (as `BodyBox` frames it).
    int CountCoveringThePlayer() const;
    /// Number of displays reaching past an edge of the screen.
    int CountCutByTheScreenEdge() const;
    /// Turns the moving apart on or off.
    void SetSpreadApart(bool value) { spreadApart = value; }

protected:
    void Start() override;
    void LateUpdate() override;
    void OnTeardown() override;

private:
    friend struct engine::TypeBuilder<OverheadDisplays>;

    struct Display {
        engine::Ref<engine::Transform> character;
        engine::Ref<engine::GameObject> row;
        engine::Ref<engine::GameObject> label;
    };

    /// A move on the screen, in pixels.
    struct Offset {
        float dx = 0, dy = 0;
    };

    void Collect();
    /// The nearest move that keeps `box` on the screen and off the boxes placed so far (the first
    /// `fixedCount` of them are the overlay's, which it never covers).
    Offset FindPlace(const ScreenBox& box, float feetY, std::size_t fixedCount) const;
    /// `move` changed just enough that `box` lies within the screen, `edgePixels` from its edges.
    Offset FitOnScreen(const ScreenBox& box, Offset move) const;
    void HideWorldDisplays();
    bool BoxOf(const Display& d, ScreenBox& outBox) const;
    /// BoxOf with the main camera already found.
    static bool BoxOf(const engine::Camera* camera, const Display& d, ScreenBox& outBox);
    void Shift(const Display& d, float dx, float dy) const;
    /// The screen box of `d`'s character as drawn: `bodyHeight` tall, `bodyRadius` to either side.
    bool BodyBox(const engine::Camera* camera, const Display& d, ScreenBox& outBox) const;

    bool spreadApart = true;
    float gapPixels = 8.0f;
    float edgePixels = 4.0f;
    /// The player's body as it stands (its capsule), kept clear of the other displays.
    float bodyHeight = 1.8f;
    float bodyRadius = 0.4f;
    engine::Ref<HealthManager> health;
    engine::Ref<ScoreUI> scores;
    std::vector<Display> displays;
    std::vector<ScreenBox> placed;
    /// Screen elements no display may cover: the level label, the HUD row's hearts and score, the pause button
    /// and the tutorial's panel (each while shown).
    std::vector<engine::Ref<engine::RectTransform>> keepClear;
    engine::CompositeDisposable disposables;
};
