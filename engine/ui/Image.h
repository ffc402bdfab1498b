#pragma once

#include <memory>

#include "engine/assets/Sprite.h"
#include "engine/reflect/FieldIO.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ImageShape.h"

namespace engine {

/// A filled shape or a sprite in its rectangle: the look of panels, buttons, hearts and joystick rings.
///
/// With a sprite the sprite's part of its texture is drawn stretched over the rectangle (or fitted inside it
/// with `preserveAspect`) and tinted by the colour. Without one the shape is filled with the colour: a
/// rectangle (rounded by `cornerRadius`, in canvas units), an ellipse or a heart.
class Image final : public Graphic {
    ENGINE_TYPE(Image, Graphic)
public:
    /// The sprite, or null for a plain shape.
    const std::shared_ptr<Sprite>& GetSprite() const { return sprite; }
    /// Sets the sprite (null for a plain shape).
    void SetSprite(std::shared_ptr<Sprite> value) { sprite = std::move(value); }
    /// The shape filled when there is no sprite.
    ImageShape Shape() const { return shape; }
    /// Sets the shape.
    void SetShape(ImageShape value) { shape = value; }
    /// Radius of a rectangle's rounded corners, in canvas units.
    float CornerRadius() const { return cornerRadius; }
    /// Sets the corner radius (negative values read as 0).
    void SetCornerRadius(float value) { cornerRadius = value > 0.0f ? value : 0.0f; }
    /// Whether a sprite keeps its proportions inside the rectangle.
    bool PreserveAspect() const { return preserveAspect; }
    /// Sets whether a sprite keeps its proportions.
    void SetPreserveAspect(bool value) { preserveAspect = value; }

    /// The sprite's size in pixels, else the current size.
    Vector2 PreferredSize() const override;
    /// Draws the graphic (called by the UI pass).
    void Draw(const ScreenMapping& mapping, const RectTransform::LocalRect& rect, float groupAlpha) override;

private:
    std::shared_ptr<Sprite> sprite;
    ImageShape shape = ImageShape::Rectangle;
    float cornerRadius = 0.0f;
    bool preserveAspect = false;
};

/// Reads an image's sprite from a file: null, or the resource path of a PNG or JPEG under the resources
/// folder ("Sprites/Heart" is Resources/Sprites/Heart.png). Images load once per run and are shared. A file
/// that is missing or does not decode is reported with its path and leaves the sprite empty.
bool ReadValue(const Json& j, std::shared_ptr<Sprite>& out, ReadContext& ctx);

}  // namespace engine
