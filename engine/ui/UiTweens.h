#pragma once

#include "engine/math/Color.h"
#include "engine/tween/Tween.h"

namespace engine {

class CanvasGroup;
class Graphic;

/// Tweens of UI values: a canvas group's alpha and a graphic's colour.
///
/// Each tween has its component as target, so it dies with the component instead of writing to a destroyed
/// one, and starts as every tween does (playing, OutQuad, scaled time; call SetUpdate(true) for time-scale
/// independence). A missing component gives a dead tween.
class UiTweens {
public:
    /// Holds only static members.
    UiTweens() = delete;

    /// Fades `group`'s alpha to `endAlpha` over `duration` seconds.
    static Tween Fade(CanvasGroup* group, float endAlpha, float duration);
    /// Tweens `graphic`'s colour to `endColor` (RGBA, component-wise) over `duration` seconds.
    static Tween Color(Graphic* graphic, const engine::Color& endColor, float duration);
};

}  // namespace engine
