#pragma once

#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/ui/RenderMode.h"
#include "engine/ui/ScreenMapping.h"

namespace engine {

class Transform;

/// The root of a UI hierarchy: every rect transform below it is laid out, drawn and hit-tested with it.
///
/// A screen-space overlay canvas covers the whole screen. Its size in canvas units follows the screen: with
/// `scaleWithScreenSize` the UI is laid out for `referenceResolution` and scaled so that it holds on any
/// screen (`matchWidthOrHeight` 0 keeps the width, 1 the height, values between blend the two
/// logarithmically); otherwise one canvas unit is `scaleFactor` pixels.
///
/// A world-space canvas is placed by its Transform; its rect transform's size is its size in canvas units and
/// its Transform's scale turns canvas units into world units (0.01 makes 100 units one metre). It is seen
/// through the main camera, and each of its direct children (a heart row, a score label) is drawn facing the
/// camera at the size it projects to, whatever way its Transform is turned.
///
/// Drawing order: world-space canvases first (by sorting order, then nearest last), then overlay canvases by
/// sorting order; equal orders keep the order the canvases were enabled in. Within a canvas, parents draw
/// before their children and siblings in order, so later elements cover earlier ones. A canvas below another
/// canvas is part of the outer one.
class Canvas final : public Component {
    ENGINE_TYPE(Canvas, Component)
public:
    /// How the canvas reaches the screen.
    engine::RenderMode GetRenderMode() const { return renderMode; }
    /// Sets how the canvas reaches the screen.
    void SetRenderMode(engine::RenderMode value) { renderMode = value; }
    /// Canvases with higher orders draw later (on top) and are hit first.
    int SortingOrder() const { return sortingOrder; }
    /// Sets the sorting order.
    void SetSortingOrder(int value) { sortingOrder = value; }
    /// True when an overlay canvas scales from its reference resolution to the screen.
    bool ScaleWithScreenSize() const { return scaleWithScreenSize; }
    /// Turns scaling with the screen size on or off.
    void SetScaleWithScreenSize(bool value) { scaleWithScreenSize = value; }
    /// The screen size the UI is laid out for, in pixels.
    Vector2 ReferenceResolution() const { return referenceResolution; }
    /// Sets the reference resolution (each side at least 1).
    void SetReferenceResolution(Vector2 value);
    /// 0 scales by the width, 1 by the height, between blends them.
    float MatchWidthOrHeight() const { return matchWidthOrHeight; }
    /// Sets the width/height match, limited to 0..1.
    void SetMatchWidthOrHeight(float value);
    /// Pixels per canvas unit of an overlay canvas that does not scale with the screen.
    float ConstantScaleFactor() const { return scaleFactor; }
    /// Sets the constant scale factor (above 0).
    void SetConstantScaleFactor(float value);

    /// Screen pixels per canvas unit of an overlay canvas, as the screen is now.
    float ScaleFactor() const;
    /// The canvas's size in canvas units: the screen's for an overlay canvas, its own rectangle's otherwise.
    Vector2 CanvasSize() const;
    /// True when no canvas sits above this one (only root canvases draw).
    bool IsRootCanvas() const;
    /// How the local plane of `element`, which lies below this canvas, lands on the screen.
    ScreenMapping MappingOf(const Transform& element) const;

    /// Lays out every canvas now, without drawing; the UI pass does this every frame before it draws.
    static void ForceUpdateCanvases();

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    ScreenMapping OverlayMapping(const Transform& element) const;
    ScreenMapping WorldMapping(const Transform& element) const;

    engine::RenderMode renderMode = engine::RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    bool scaleWithScreenSize = true;
    Vector2 referenceResolution{720.0f, 1280.0f};
    float matchWidthOrHeight = 0.5f;
    float scaleFactor = 1.0f;
};

}  // namespace engine
