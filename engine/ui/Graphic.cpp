/*
 * Gives each graphic a rect transform on creation, its current rectangle as the default preferred
 * size, and its final draw colour.
 */
#include "engine/ui/Graphic.h"

#include "engine/scene/GameObject.h"

namespace engine {

ENGINE_REGISTER(Graphic, "engine.ui") {
    Field("color", &Graphic::color);
    Field("raycastTarget", &Graphic::raycastTarget);
}

void Graphic::OnCreate() {
    RectTransform::Of(*GetGameObject());
}

RectTransform* Graphic::GetRectTransform() const {
    return GetComponent<RectTransform>();
}

Vector2 Graphic::PreferredSize() const {
    RectTransform* rt = GetRectTransform();
    return rt != nullptr ? rt->Rect().Size() : Vector2();
}

Color Graphic::DrawColor(float groupAlpha) const {
    Color c = color * tint;
    // Only opacity is affected: an alpha of 0.8 under groups at 0.5 becomes 0.4.
    c.a *= groupAlpha;
    return c;
}

}  // namespace engine
