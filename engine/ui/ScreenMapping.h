#pragma once

#include "engine/math/Vector2.h"

namespace engine {

/// How points of one rect transform's local plane land on the screen: an affine map from local units to
/// screen pixels (origin bottom-left). Rotation and scale of the UI hierarchy are in it; a world-space
/// canvas's camera projection is taken at the element's anchor point, so the element faces the camera.
struct ScreenMapping {
    /// Where the local origin (the element's pivot) lands.
    Vector2 origin;
    /// Screen pixels per local unit along local +x.
    Vector2 axisX{1.0f, 0.0f};
    /// Screen pixels per local unit along local +y.
    Vector2 axisY{0.0f, 1.0f};
    /// False when the element cannot be seen (a world-space canvas behind the camera, or no camera).
    bool visible = true;

    /// The screen point of a local point.
    Vector2 Map(Vector2 local) const { return origin + axisX * local.x + axisY * local.y; }
    /// The local point under a screen point; false when the map is degenerate (zero scale).
    bool Unmap(Vector2 screen, Vector2& outLocal) const {
        float det = axisX.x * axisY.y - axisX.y * axisY.x;
        if (det == 0.0f)
            return false;
        Vector2 d = screen - origin;
        outLocal = Vector2((d.x * axisY.y - d.y * axisY.x) / det, (axisX.x * d.y - axisX.y * d.x) / det);
        return true;
    }
    /// Screen pixels per local unit (the length of the x axis), for sizes such as fonts.
    float Scale() const { return axisX.Magnitude(); }
};

}  // namespace engine
