#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenMapping.h"

namespace engine {

/// Base of everything a canvas draws (images, text labels): a colour, a tint set by the element's button,
/// and whether the graphic catches pointers.
///
/// A graphic draws inside its object's rect transform (one is added when the object has none). The UI pass
/// calls Draw once per frame for every enabled graphic of an active object under a root canvas, in drawing
/// order, and only while a renderer draws the frame.
class Graphic : public Component {
    ENGINE_TYPE(Graphic, Component)
public:
    /// The colour (text colour for labels, fill colour or sprite tint for images).
    const Color& GetColor() const { return color; }
    /// Sets the colour.
    void SetColor(const Color& value) { color = value; }
    /// Whether the graphic catches pointers (and hides what is behind it from them).
    bool RaycastTarget() const { return raycastTarget; }
    /// Sets whether the graphic catches pointers.
    void SetRaycastTarget(bool value) { raycastTarget = value; }
    /// The colour the graphic is multiplied by when drawn; a button sets it for its pressed or disabled look.
    const Color& Tint() const { return tint; }
    /// Sets the tint.
    void SetTint(const Color& value) { tint = value; }
    /// The colour as drawn: colour times tint, with the alpha of the canvas groups above multiplied in.
    Color DrawColor(float groupAlpha) const;

    /// The object's rect transform.
    RectTransform* GetRectTransform() const;
    /// The size the graphic would like to have, in canvas units (layout groups that size children use it).
    virtual Vector2 PreferredSize() const;

    /// Draws the graphic in `rect` (its rect transform's rectangle) placed on the screen by `mapping`, with
    /// `groupAlpha` from the canvas groups above. Called by the UI pass.
    virtual void Draw(const ScreenMapping& mapping, const RectTransform::LocalRect& rect, float groupAlpha) = 0;

protected:
    void OnCreate() override;

    Color color = Color::White();
    bool raycastTarget = true;

private:
    Color tint = Color::White();
};

}  // namespace engine
