#pragma once

#include <memory>

#include "engine/assets/Texture.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

namespace engine {

/// A rectangle of a texture drawn as a 2D image: the texture, the rectangle in pixels, the pivot (0..1 of the
/// rectangle) and how many pixels make one world unit.
class Sprite final : public Object {
public:
    /// Pixel rectangle of the texture (origin bottom-left).
    struct Rect {
        float x = 0;
        float y = 0;
        float width = 0;
        float height = 0;
    };

    /// Makes a sprite; it shares the texture.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot,
                                          float pixelsPerUnit = 100.0f);

    const std::shared_ptr<Texture>& GetTexture() const { return texture; }
    const Rect& GetRect() const { return rect; }
    Vector2 Pivot() const { return pivot; }
    float PixelsPerUnit() const { return pixelsPerUnit; }

private:
    std::shared_ptr<Texture> texture;
    Rect rect;
    Vector2 pivot;
    float pixelsPerUnit = 100.0f;
};

}  // namespace engine
