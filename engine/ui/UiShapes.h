#pragma once

#include "engine/math/Color.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenMapping.h"

namespace engine {

/// Filled outlines drawn through Draw2D in an element's local plane, so they follow its screen mapping
/// (turned, scaled or projected). Nothing allocates; pieces never overlap where that can be avoided, so
/// translucent fills keep one even alpha.
class UiShapes {
public:
    /// A rectangle with corners rounded to `radius` local units (limited to half the shorter side).
    static void RoundedRect(const ScreenMapping& m, const RectTransform::LocalRect& r, float radius, const Color& c);
    /// The ellipse inscribed in the rectangle.
    static void Ellipse(const ScreenMapping& m, const RectTransform::LocalRect& r, const Color& c);
    /// A heart inscribed in the rectangle, point down.
    static void Heart(const ScreenMapping& m, const RectTransform::LocalRect& r, const Color& c);
    /// An empty heart: the heart in `c` with a smaller heart inside in a dark shade of `c`.
    static void HeartOutline(const ScreenMapping& m, const RectTransform::LocalRect& r, const Color& c);
};

}  // namespace engine
