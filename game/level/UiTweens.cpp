/*
 * Builds the tweens that move a canvas group's alpha or a graphic's colour to an end value. Both
 * work alike: the getter and setter reach the target through a captured Ref instead of the raw
 * pointer, and the same object goes to the tween as its last argument.
 */
#include "game/level/UiTweens.h"

#include "engine/core/Ref.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

engine::Tween UiTweens::Fade(engine::CanvasGroup* group, float endAlpha, float duration) {
    engine::Ref<engine::CanvasGroup> target(group);
    // A target that is gone reads as alpha 0 and is skipped by the setter.
    return engine::Tweens::To([target] { return target ? target->Alpha() : 0.0f; },
                              [target](float alpha) {
                                  if (target)
                                      target->SetAlpha(alpha);
                              },
                              endAlpha, duration, engine::Ref<engine::Object>(group));
}

engine::Tween UiTweens::Color(engine::Graphic* graphic, const engine::Color& endColor, float duration) {
    engine::Ref<engine::Graphic> target(graphic);
    return engine::Tweens::To([target] { return target ? target->GetColor() : engine::Color(); },
                              [target](engine::Color color) {
                                  if (target)
                                      target->SetColor(color);
                              },
                              endColor, duration, engine::Ref<engine::Object>(graphic));
}
