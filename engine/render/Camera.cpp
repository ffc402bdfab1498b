/*
 * Converts points and rays between world, viewport and screen space, supplies the view and
 * projection matrices, and keeps the list of enabled cameras. World points pass through a
 * Projection, a snapshot of pose and sizes, to the viewport and then to pixels; the way back runs
 * from pixels to viewport to camera space and then through the transform into the world. Both ways
 * share the pixel size and the half height, which are cached in mutable members and refreshed when
 * read, so even const calls may write to the camera.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Screen.h"
#include "engine/math/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

ENGINE_REGISTER(engine::Camera, "engine.render") {
    Field("fieldOfView", &engine::Camera::fieldOfView);
    Field("nearClipPlane", &engine::Camera::nearClipPlane);
    Field("farClipPlane", &engine::Camera::farClipPlane);
    Field("backgroundColor", &engine::Camera::backgroundColor);
    Field("clearFlags", &engine::Camera::clearFlags);
    Field("depth", &engine::Camera::depth);
    Field("orthographic", &engine::Camera::orthographic);
    Field("orthographicSize", &engine::Camera::orthographicSize);
    Field("viewportRect", &engine::Camera::viewportRect);
}

namespace engine {
namespace {

std::vector<Camera*>& Cameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}

void Forget(Camera* camera) {
    auto& list = Cameras();
    list.erase(std::remove(list.begin(), list.end(), camera), list.end());
}

}  // namespace

// Leaves no dangling pointer in the list even if OnDisable did not run before; forgetting an
// unlisted camera does nothing.
Camera::~Camera() {
    Forget(this);
}

// Removing first keeps the camera listed once. A camera that is enabled again goes to the end,
// which can change the one Main finds when several carry the tag.
void Camera::OnEnable() {
    Forget(this);
    Cameras().push_back(this);
}

void Camera::OnDisable() {
    Forget(this);
}

Camera* Camera::Main() {
    for (Camera* c : Cameras()) {
        if (c->IsActiveAndEnabled() && c->GetGameObject()->CompareTag("MainCamera"))
            return c;
    }
    return nullptr;
}

const std::vector<Camera*>& Camera::AllCameras() {
    return Cameras();
}

void Camera::UpdatePixelSize() const {
    const int width = Screen::Width();
    const int height = Screen::Height();
    // Only the rectangle's width and height belong to the key, as its x and y move the image
    // without changing its size.
    if (width == pixelsFor.screenWidth && height == pixelsFor.screenHeight && viewportRect.z == pixelsFor.rectWidth &&
        viewportRect.w == pixelsFor.rectHeight)
        return;
    pixelsFor = {width, height, viewportRect.z, viewportRect.w};
    // Rounds to the nearest pixel, so a rectangle 0.5 wide on a 1125 pixel screen gives 563. The
    // minimum of 1 keeps Aspect and ScreenToViewportPoint from dividing by zero.
    pixelWidth = std::max(1, static_cast<int>(std::lround(viewportRect.z * static_cast<float>(width))));
    pixelHeight = std::max(1, static_cast<int>(std::lround(viewportRect.w * static_cast<float>(height))));
}

int Camera::PixelWidth() const {
    UpdatePixelSize();
    return pixelWidth;
}

int Camera::PixelHeight() const {
    UpdatePixelSize();
    return pixelHeight;
}

float Camera::Aspect() const {
    return static_cast<float>(PixelWidth()) / static_cast<float>(PixelHeight());
}

Vector3 Camera::ViewportToLocal(const Vector3& viewport) const {
    // Maps 0..1 to -1..1, so the middle of the view becomes 0. In perspective the offset then
    // grows with distance: x 0.75 gives nx 0.5, and at z 10, aspect 2 and 60 degrees (half height
    // 0.577) the point lies 5.77 to the right.
    const float nx = viewport.x * 2.0f - 1.0f;
    const float ny = viewport.y * 2.0f - 1.0f;
    if (orthographic)
        return Vector3(nx * orthographicSize * Aspect(), ny * orthographicSize, viewport.z);
    const float halfHeight = HalfHeight();
    return Vector3(nx * halfHeight * Aspect() * viewport.z, ny * halfHeight * viewport.z, viewport.z);
}

float Camera::HalfHeight() const {
    if (!(fieldOfView == cachedFov)) {
        cachedFov = fieldOfView;
        cachedHalfHeight = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
    }
    return cachedHalfHeight;
}

Camera::Projection Camera::CurrentProjection() const {
    const Transform* t = GetTransform();
    Projection p;
    p.inverseRotation = Quaternion::Inverse(t->Rotation());
    p.position = t->Position();
    p.orthographic = orthographic;
    p.orthographicSize = orthographicSize;
    // ToViewport returns before reading this for an orthographic camera, so the tangent is not
    // needed there.
    p.halfHeight = orthographic ? 0.0f : HalfHeight();
    p.aspect = Aspect();
    p.x0 = viewportRect.x * static_cast<float>(Screen::Width());
    p.y0 = viewportRect.y * static_cast<float>(Screen::Height());
    p.pixelWidth = static_cast<float>(PixelWidth());
    p.pixelHeight = static_cast<float>(PixelHeight());
    return p;
}

Vector3 Camera::Projection::ToViewport(const Vector3& world) const {
    // Undoes the camera's placement in reverse order, translation first and then rotation, which
    // gives x right, y up and z forward of the camera.
    const Vector3 local = inverseRotation * (world - position);
    if (orthographic) {
        const float halfW = orthographicSize * aspect;
        return Vector3((local.x / halfW + 1.0f) * 0.5f, (local.y / orthographicSize + 1.0f) * 0.5f, local.z);
    }
    // Points behind the camera mirror through it, as a projection does; callers test z to tell.
    const float z = local.z != 0.0f ? local.z : 1e-6f;
    // Reverses the perspective case of ViewportToLocal. The substitute z serves only as divisor;
    // the returned z stays the real one, so a point in the camera's own plane still reports 0.
    return Vector3((local.x / (z * halfHeight * aspect) + 1.0f) * 0.5f, (local.y / (z * halfHeight) + 1.0f) * 0.5f,
                   local.z);
}

Vector3 Camera::Projection::ViewportToScreen(const Vector3& viewport) const {
    return Vector3(x0 + viewport.x * pixelWidth, y0 + viewport.y * pixelHeight, viewport.z);
}

void Camera::WorldToScreenPoints(const Vector3* world, Vector3* outScreen, int count) const {
    const Projection p = CurrentProjection();
    for (int i = 0; i < count; ++i)
        outScreen[i] = p.ViewportToScreen(p.ToViewport(world[i]));
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    return CurrentProjection().ToViewport(world);
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    const Transform* t = GetTransform();
    return t->Position() + t->Rotation() * ViewportToLocal(viewport);
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& viewport) const {
    return CurrentProjection().ViewportToScreen(viewport);
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& screen) const {
    // The rectangle's origin comes off before the division by its size: on a 1000 pixel wide
    // screen with x 0.5 and width 0.5, pixel 750 gives (750 - 500) / 500 = 0.5.
    const float x0 = viewportRect.x * static_cast<float>(Screen::Width());
    const float y0 = viewportRect.y * static_cast<float>(Screen::Height());
    return Vector3((screen.x - x0) / static_cast<float>(PixelWidth()),
                   (screen.y - y0) / static_cast<float>(PixelHeight()), screen.z);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    Vector3 screen;
    WorldToScreenPoints(&world, &screen, 1);
    return screen;
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
    const Transform* t = GetTransform();
    const Vector3 onNear = ViewportToLocal(Vector3(viewport.x, viewport.y, nearClipPlane));
    // In perspective the offset from the eye to the near-plane point already runs along the ray.
    // Orthographic rays are all parallel to forward and differ only in their origins.
    const Vector3 direction = orthographic ? Vector3::Forward() : onNear;
    return Ray(t->Position() + t->Rotation() * onNear, t->Rotation() * direction);
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

Matrix4 Camera::WorldToCameraMatrix() const {
    const Transform* t = GetTransform();
    // Our world is left-handed with +z forward; OpenGL's eye looks down -z, so the eye space mirrors z.
    const Matrix4 cameraToWorld = Matrix4::TRS(t->Position(), t->Rotation(), Vector3::One());
    // The mirror applies after the inverse, so a point 5 units ahead ends at z -5. The pose was
    // built with unit scale, which keeps the object's own scale from stretching the view.
    return Matrix4::Scale(Vector3(1, 1, -1)) * cameraToWorld.Inverse();
}

Matrix4 Camera::ProjectionMatrix() const {
    // Keeps the near plane above zero and the far plane beyond it, so the depth range is never
    // empty with small values: near 0 and far 0 become 0.0001 and 0.0011.
    const float nearPlane = std::max(nearClipPlane, 1e-4f);
    const float farPlane = std::max(farClipPlane, nearPlane + 1e-3f);
    if (orthographic) {
        const float h = orthographicSize;
        const float w = h * Aspect();
        return Matrix4::Orthographic(-w, w, -h, h, nearPlane, farPlane);
    }
    // At 0 or 180 degrees the tangent of the half angle would be zero or unbounded, so the angle
    // is held inside that range.
    return Matrix4::Perspective(Mathf::Clamp(fieldOfView, 1e-2f, 179.0f), Aspect(), nearPlane, farPlane);
}

}  // namespace engine
