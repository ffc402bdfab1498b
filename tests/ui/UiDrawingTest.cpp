/*
 * Renders a few images to an offscreen window and compares single pixels of the screenshot with
 * colours worked out by hand. The fixture opens the window, sets up a black camera background and
 * a 200 x 200 unit canvas, and places images by their lower-left corner. The translucent tests
 * rely on one sum: white at half strength over black gives 128, and anything drawn twice comes out
 * brighter. Images have to be added before Capture, since the checks read only the picture it
 * returns.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/render/Camera.h"
#include "engine/render/CameraClearFlags.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/render/RenderTestSupport.h"

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;

namespace {

// Channels in 0..255 of a screenshot pixel, origin bottom-left.
struct Rgb {
    int r, g, b;
};

// Adding 0.5 rounds to the nearest step instead of down, so a channel of 0.5 becomes 128.
Rgb PixelAt(const engine::Texture& image, int x, int y) {
    const Color c = image.GetPixel(x, y);
    return {static_cast<int>(c.r * 255 + 0.5f), static_cast<int>(c.g * 255 + 0.5f), static_cast<int>(c.b * 255 + 0.5f)};
}

// Three steps of leeway take up rounding in blending and storage, and stay far below the gap
// between 128 and 191 that marks a double cover.
void ExpectNear(Rgb actual, Rgb expected, const char* where) {
    EXPECT_NEAR(actual.r, expected.r, 3) << where;
    EXPECT_NEAR(actual.g, expected.g, 3) << where;
    EXPECT_NEAR(actual.b, expected.b, 3) << where;
}

class UiDrawing : public test::OffscreenRenderTest {
protected:
    // A black background and a 200 x 200 unit overlay canvas on a square screen (one pixel per unit at 200).
    engine::Canvas* OpenCanvas(int screenSize = 200) {
        // The window is square like the reference resolution, so the scale is simply screenSize /
        // 200.
        OpenWindow(screenSize, screenSize);
        GameObject* cam = ctx.Make("Main Camera");
        cam->SetTag("MainCamera");
        auto* camera = cam->AddComponent<engine::Camera>();
        camera->backgroundColor = Color(0, 0, 0);
        camera->clearFlags = engine::CameraClearFlags::SolidColor;
        auto* canvas = ctx.Make("Canvas")->AddComponent<engine::Canvas>();
        canvas->SetReferenceResolution(Vector2(200, 200));
        return canvas;
    }

    engine::Image* MakeImage(engine::Canvas* canvas, Vector2 min, Vector2 size, Color color) {
        GameObject* go = ctx.Make("Image", canvas->GetGameObject());
        RectTransform* rt = RectTransform::Of(*go);
        // Anchors and pivot at the lower-left corner make min the image's corner in canvas units.
        rt->SetAnchors(Vector2(), Vector2());
        rt->SetPivot(Vector2());
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(min);
        auto* image = go->AddComponent<engine::Image>();
        image->SetColor(color);
        return image;
    }
};

}  // namespace

TEST_F(UiDrawing, ImagesFillTheirRectanglesWithRoundedCornersAndGroupsFadeThem) {
    engine::Canvas* canvas = OpenCanvas();
    MakeImage(canvas, Vector2(10, 10), Vector2(80, 80), Color(1, 0, 0));
    engine::Image* rounded = MakeImage(canvas, Vector2(110, 10), Vector2(80, 80), Color(0, 1, 0));
    rounded->SetCornerRadius(30);
    engine::Image* faded = MakeImage(canvas, Vector2(10, 110), Vector2(80, 80), Color(1, 1, 1));
    // A group on the image itself fades it: 255 * 0.5 over black gives 128.
    faded->GetGameObject()->AddComponent<engine::CanvasGroup>()->SetAlpha(0.5f);
    engine::Image* heart = MakeImage(canvas, Vector2(110, 110), Vector2(80, 80), Color(0, 0, 1));
    heart->SetShape(engine::ImageShape::Heart);

    auto shot = Capture(2, "ui-drawing.png");
    // At this size one unit is one pixel, so the coordinates below can be read straight from the
    // layout above.
    ASSERT_EQ(shot->Width(), 200);
    ExpectNear(PixelAt(*shot, 50, 50), {255, 0, 0}, "inside the square");
    ExpectNear(PixelAt(*shot, 11, 11), {255, 0, 0}, "the square's corner");
    ExpectNear(PixelAt(*shot, 100, 50), {0, 0, 0}, "between the images");
    ExpectNear(PixelAt(*shot, 150, 50), {0, 255, 0}, "inside the rounded square");
    // The corner's circle is centred at (140, 40) with a radius of 30. This pixel is about 39
    // away, so it must stay black, while the square's own corner above is filled.
    ExpectNear(PixelAt(*shot, 112, 12), {0, 0, 0}, "outside a rounded corner");
    ExpectNear(PixelAt(*shot, 50, 150), {128, 128, 128}, "half faded white");
    ExpectNear(PixelAt(*shot, 150, 130), {0, 0, 255}, "the heart's lower middle");
    ExpectNear(PixelAt(*shot, 150, 188), {0, 0, 0}, "the notch between the heart's lobes");
}

TEST_F(UiDrawing, AHeartIsOneShapeSoATranslucentHeartCoversEveryPixelOnceFullOrLost) {
    // White at half strength over black reads 128 wherever the heart covers a pixel once; a heart built from
    // overlapping parts reads 191 where two of them cover it, and shows seams along their soft edges.
    engine::Canvas* canvas = OpenCanvas();
    // A second layer at half strength would cover half of what is left: 0.5 + 0.25 = 0.75, or 191
    // of 255. That is why 128 proves a single cover.
    engine::Image* full = MakeImage(canvas, Vector2(10, 10), Vector2(80, 80), Color(1, 1, 1));
    full->SetShape(engine::ImageShape::Heart);
    full->GetGameObject()->AddComponent<engine::CanvasGroup>()->SetAlpha(0.5f);
    engine::Image* lost = MakeImage(canvas, Vector2(110, 10), Vector2(80, 80), Color(1, 1, 1));
    lost->SetShape(engine::ImageShape::HeartOutline);
    lost->GetGameObject()->AddComponent<engine::CanvasGroup>()->SetAlpha(0.5f);

    auto shot = Capture(2, "ui-hearts.png");
    // Fractions keep the spots valid for both hearts. For example (0.50, 0.30) in the box at (10,
    // 10) with side 80 is the pixel (50, 34).
    struct Spot {
        float x, y;  // in fractions of the heart's box
        const char* where;
    };
    // The spots sit mostly where separate parts of a heart would meet or overlap.
    const Spot fullSpots[] = {{0.50f, 0.30f, "above the tip"},
                              {0.27f, 0.82f, "in the left lobe"},
                              {0.30f, 0.60f, "where a lobe meets the body"},
                              {0.50f, 0.60f, "between the lobes"},
                              {0.72f, 0.62f, "where the right lobe meets the body"}};
    for (const Spot& s : fullSpots)
        ExpectNear(PixelAt(*shot, static_cast<int>(10 + 80 * s.x), static_cast<int>(10 + 80 * s.y)), {128, 128, 128},
                   s.where);
    // The lost heart: a rim in the colour round a dark inside, each even.
    const Spot rimSpots[] = {{0.50f, 0.10f, "the rim by the tip"}, {0.08f, 0.56f, "the rim where a lobe meets a side"}};
    for (const Spot& s : rimSpots)
        ExpectNear(PixelAt(*shot, static_cast<int>(110 + 80 * s.x), static_cast<int>(10 + 80 * s.y)), {128, 128, 128},
                   s.where);
    const Spot insideSpots[] = {{0.50f, 0.40f, "inside, above its tip"}, {0.40f, 0.55f, "inside, where a lobe meets"}};
    // The inside is drawn too, in a dark tone of its own. Pure black here would mean the outline
    // is hollow.
    for (const Spot& s : insideSpots)
        ExpectNear(PixelAt(*shot, static_cast<int>(110 + 80 * s.x), static_cast<int>(10 + 80 * s.y)), {92, 92, 96},
                   s.where);
}

TEST_F(UiDrawing, ATranslucentRoundedRectangleCoversEveryPixelInsideItOnceAtAnyScale) {
    // A canvas scaled by a fraction puts the joins between a rounded rectangle's parts between pixels: built from
    // pieces, a translucent pill showed lines where its ends met its middle and across the middle of each end.
    engine::Canvas* canvas = OpenCanvas(217);
    struct Shape {
        Vector2 min, size;
        float radius;
        const char* what;
    };
    // The pill's radius is exactly half its height, so its ends are half circles. The column asks
    // for 40, more than its 33 width allows. The shapes do not overlap, since one translucent
    // image over another would brighten the pixels and spoil the count.
    const Shape shapes[] = {{{10.3f, 20.7f}, {150, 40}, 20, "a pill"},
                            {{20.4f, 100.2f}, {120, 70}, 15, "a rounded rectangle"},
                            {{150.6f, 120.1f}, {33, 61}, 40, "a rounded column"}};
    for (const Shape& s : shapes) {
        engine::Image* image = MakeImage(canvas, s.min, s.size, Color(1, 1, 1));
        image->SetCornerRadius(s.radius);
        image->GetGameObject()->AddComponent<engine::CanvasGroup>()->SetAlpha(0.5f);
    }

    auto shot = Capture(2, "ui-rounded-rects.png");
    // Must match the window size given to OpenCanvas, or the shapes are looked for in the wrong
    // place.
    const float scale = 217.0f / 200.0f;
    for (const Shape& s : shapes) {
        // Mirrors the limit used in drawing: a radius stops at half the shorter side, so the
        // column's 40 becomes 16.5.
        const float radius = std::min(s.radius, std::min(s.size.x, s.size.y) * 0.5f);
        const Vector2 centre = s.min + s.size * 0.5f;
        // Half the size of the inner box on whose corners the rounding circles are centred. For
        // the pill it is (55, 0), a plain line.
        const Vector2 inner = s.size * 0.5f - Vector2(radius, radius);
        int checked = 0;
        int uneven = 0;
        for (int y = 0; y < shot->Height(); ++y) {
            for (int x = 0; x < shot->Width(); ++x) {
                // How far inside the shape the pixel's centre lies, in pixels.
                const Vector2 p = Vector2((x + 0.5f) / scale, (y + 0.5f) / scale) - centre;
                // How far the point lies beyond the inner box on each axis, zero when within it.
                // In the pill, a point (65, 9) from the centre gives (10, 9), about 13.5 long, and
                // so a depth of (20 - 13.5) * 1.085, about 7 pixels.
                const Vector2 q(std::max(std::fabs(p.x) - inner.x, 0.0f), std::max(std::fabs(p.y) - inner.y, 0.0f));
                const float depth = (radius - q.Magnitude()) * scale;
                // Leaves out everything outside, where the depth is negative, and the soft edge,
                // where partial cover is expected.
                if (depth < 1.5f)
                    continue;
                ++checked;
                const Rgb c = PixelAt(*shot, x, y);
                // Counts the pixels instead of failing on each one, so a seam gives one message
                // with its extent.
                if (std::abs(c.r - 128) > 3 || std::abs(c.g - 128) > 3 || std::abs(c.b - 128) > 3)
                    ++uneven;
            }
        }
        // Without this, a shape for which no pixel was examined would pass with zero uneven ones.
        EXPECT_GT(checked, 1000) << s.what;
        EXPECT_EQ(uneven, 0) << s.what << ": pixels inside it not at half strength, of " << checked;
    }
}
