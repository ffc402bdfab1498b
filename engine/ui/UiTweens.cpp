/*
 * Builds tweens from a getter and a setter that hold the component through a Ref instead of a raw
 * pointer, so both can test on each call whether it is still there.
 */
#include "engine/ui/UiTweens.h"

#include "engine/core/Ref.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

Tween UiTweens::Fade(CanvasGroup* group, float endAlpha, float duration) {
    Ref<CanvasGroup> target(group);
    // The getter has to return something even once the group is gone; the 0 is then only a filler,
    // as the setter writes nothing.
    return Tweens::To([target] { return target ? target->Alpha() : 0.0f; },
                      [target](float alpha) {
                          if (target)
                              target->SetAlpha(alpha);
                      },
                      endAlpha, duration, Ref<Object>(group));
}

Tween UiTweens::Color(Graphic* graphic, const engine::Color& endColor, float duration) {
    Ref<Graphic> target(graphic);
    return Tweens::To([target] { return target ? target->GetColor() : engine::Color(); },
                      [target](engine::Color color) {
                          if (target)
                              target->SetColor(color);
                      },
                      endColor, duration, Ref<Object>(graphic));
}

}  // namespace engine
