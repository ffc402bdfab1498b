#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/render/CameraClearFlags.h"
#include "engine/render/Matrix4.h"
#include "engine/scene/Component.h"

namespace engine {

/// A view into the scene drawn by the renderer, looking along its object's forward (+z) axis with +y up.
///
/// Screen points are pixels with the origin at the bottom-left of the screen (as touches are), and their z
/// is the distance in world units in front of the camera along its forward axis. Viewport points are the
/// same with x and y from 0 to 1 across the camera's own rectangle. The aspect ratio follows the screen.
class Camera final : public Component {
    ENGINE_TYPE(Camera, Component)
public:
    ~Camera() override;

    /// Vertical field of view in degrees (perspective cameras).
    float fieldOfView = 60.0f;
    /// Distance of the near clipping plane.
    float nearClipPlane = 0.3f;
    /// Distance of the far clipping plane.
    float farClipPlane = 1000.0f;
    /// Colour behind the scene (the horizon colour with a sky).
    Color backgroundColor = Color(0.62f, 0.78f, 0.92f, 1.0f);
    /// What is drawn behind the scene.
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    /// Cameras draw in increasing depth; later ones draw over earlier ones.
    float depth = 0.0f;
    /// Parallel projection instead of perspective.
    bool orthographic = false;
    /// Half the height of the view in world units (orthographic cameras).
    float orthographicSize = 5.0f;
    /// Part of the screen this camera draws into: x, y, width, height from 0 to 1.
    Vector4 viewportRect = Vector4(0, 0, 1, 1);

    /// The first live camera whose object has the tag "MainCamera", or null.
    static Camera* Main();
    /// Every live camera, in the order they became live.
    static const std::vector<Camera*>& AllCameras();

    /// Width and height of the camera's rectangle in pixels (at least 1).
    int PixelWidth() const;
    int PixelHeight() const;
    /// PixelWidth / PixelHeight.
    float Aspect() const;

    /// World point to screen point (pixels, z = distance in front of the camera).
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    /// WorldToScreenPoint for `count` points at once (the camera's pose and sizes are read once).
    void WorldToScreenPoints(const Vector3* world, Vector3* outScreen, int count) const;
    /// Screen point (z = distance in front of the camera) to world point.
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    /// The ray from the near plane through a screen point (z ignored).
    Ray ScreenPointToRay(const Vector3& screen) const;
    /// World point to viewport point (0..1 across the camera's rectangle, z = distance).
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    /// Viewport point to world point.
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    /// Viewport point to screen point (z unchanged).
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    /// Screen point to viewport point (z unchanged).
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    /// The ray from the near plane through a viewport point.
    Ray ViewportPointToRay(const Vector3& viewport) const;

    /// World to eye space as OpenGL expects it (right-handed, looking down -z).
    Matrix4 WorldToCameraMatrix() const;
    /// Eye space to clip space.
    Matrix4 ProjectionMatrix() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // The camera's pose and sizes as a world-to-screen conversion needs them, read once for many points.
    struct Projection {
        Quaternion inverseRotation;
        Vector3 position;
        bool orthographic = false;
        float orthographicSize = 0, halfHeight = 0, aspect = 1;
        float x0 = 0, y0 = 0, pixelWidth = 1, pixelHeight = 1;
        Vector3 ToViewport(const Vector3& world) const;
        Vector3 ViewportToScreen(const Vector3& viewport) const;
    };
    Projection CurrentProjection() const;
    // The camera-space point (x right, y up, z forward) a viewport point names.
    Vector3 ViewportToLocal(const Vector3& viewport) const;
    // Half the view's height at unit distance, tan(fieldOfView / 2); kept for the field of view it was taken
    // for, as screen-point conversions ask for it many times a frame.
    float HalfHeight() const;

    // Brings the pixel size up to date with the screen and the viewport rectangle: screen-point conversions
    // ask for it several times per point, and rounding it each time showed in per-frame screen placement.
    void UpdatePixelSize() const;

    mutable float cachedFov = -1.0f;
    mutable float cachedHalfHeight = 0.0f;
    // What the pixel size was taken for (no screen is -1 wide, so the first call measures).
    struct PixelSizeKey {
        int screenWidth = -1, screenHeight = -1;
        float rectWidth = 0.0f, rectHeight = 0.0f;
    };
    mutable PixelSizeKey pixelsFor;
    mutable int pixelWidth = 1;
    mutable int pixelHeight = 1;
};

}  // namespace engine
