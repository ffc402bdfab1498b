#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFrame.h"

namespace engine {

ENGINE_REGISTER(Canvas, "engine.ui") {
    Field("renderMode", &Canvas::renderMode);
    Field("sortingOrder", &Canvas::sortingOrder);
    Field("scaleWithScreenSize", &Canvas::scaleWithScreenSize);
    Field("referenceResolution", &Canvas::referenceResolution);
    Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
    Field("scaleFactor", &Canvas::scaleFactor);
}

namespace {

// The step along the camera's right axis used to measure how many pixels one world unit covers at an
// element's depth; small enough to stay linear under perspective.
constexpr float kProbeDistance = 0.01f;

}  // namespace

void Canvas::OnCreate() {
    RectTransform::Of(*GetGameObject());
}

void Canvas::OnEnable() {
    UiFrame::AddCanvas(this);
}

void Canvas::OnDisable() {
    UiFrame::RemoveCanvas(this);
}

void Canvas::SetReferenceResolution(Vector2 value) {
    referenceResolution = Vector2(Mathf::Max(1.0f, value.x), Mathf::Max(1.0f, value.y));
}

void Canvas::SetMatchWidthOrHeight(float value) {
    matchWidthOrHeight = Mathf::Clamp01(value);
}

void Canvas::SetConstantScaleFactor(float value) {
    scaleFactor = value > 0.0f ? value : 1.0f;
}

float Canvas::ScaleFactor() const {
    if (!scaleWithScreenSize)
        return scaleFactor > 0.0f ? scaleFactor : 1.0f;
    // Values read from files are not clamped by the setters, so guard the logarithms here; doubles keep a
    // screen of exactly twice the reference size at exactly twice the scale.
    double refW = Mathf::Max(1.0f, referenceResolution.x);
    double refH = Mathf::Max(1.0f, referenceResolution.y);
    double match = Mathf::Clamp01(matchWidthOrHeight);
    double logW = std::log2(static_cast<double>(Screen::Width()) / refW);
    double logH = std::log2(static_cast<double>(Screen::Height()) / refH);
    return static_cast<float>(std::exp2(logW + (logH - logW) * match));
}

Vector2 Canvas::CanvasSize() const {
    if (renderMode == RenderMode::ScreenSpaceOverlay && IsRootCanvas()) {
        float s = ScaleFactor();
        return Vector2(static_cast<float>(Screen::Width()) / s, static_cast<float>(Screen::Height()) / s);
    }
    RectTransform* rt = GetComponent<RectTransform>();
    return rt != nullptr ? rt->Rect().Size() : Vector2();
}

bool Canvas::IsRootCanvas() const {
    for (Transform* t = GetTransform()->Parent(); t != nullptr; t = t->Parent()) {
        if (t->GetGameObject()->GetComponent<Canvas>() != nullptr)
            return false;
    }
    return true;
}

ScreenMapping Canvas::MappingOf(const Transform& element) const {
    return renderMode == RenderMode::WorldSpace ? WorldMapping(element) : OverlayMapping(element);
}

ScreenMapping Canvas::OverlayMapping(const Transform& element) const {
    const Transform* root = GetTransform();
    RectTransform* rt = GetComponent<RectTransform>();
    Vector2 rootMin = rt != nullptr ? rt->Rect().Min() : Vector2();
    float s = ScaleFactor();
    auto toScreen = [&](float x, float y) {
        Vector3 p = root->InverseTransformPoint(element.TransformPoint(Vector3(x, y, 0.0f)));
        return (Vector2(p.x, p.y) - rootMin) * s;
    };
    ScreenMapping m;
    m.origin = toScreen(0.0f, 0.0f);
    m.axisX = toScreen(1.0f, 0.0f) - m.origin;
    m.axisY = toScreen(0.0f, 1.0f) - m.origin;
    return m;
}

ScreenMapping Canvas::WorldMapping(const Transform& element) const {
    ScreenMapping m;
    m.visible = false;
    Camera* camera = Camera::Main();
    if (camera == nullptr)
        return m;
    // The element is drawn flat on the screen around the projection of its billboard anchor: the child of
    // the canvas it belongs to (or the canvas itself). Game code turns heart rows and score labels towards
    // the camera; drawing them screen-aligned keeps their text and order readable however they are turned.
    const Transform* root = GetTransform();
    const Transform* anchor = &element;
    while (anchor != root && anchor->Parent() != nullptr && anchor->Parent() != root)
        anchor = anchor->Parent();
    Vector3 pivot = anchor->Position();
    Vector3 screen = camera->WorldToScreenPoint(pivot);
    if (!(screen.z > 0.0f))
        return m;
    Vector3 probe = camera->WorldToScreenPoint(pivot + camera->GetTransform()->Right() * kProbeDistance);
    Vector2 right = Vector2(probe.x - screen.x, probe.y - screen.y) / kProbeDistance;
    float worldPerUnit = std::fabs(anchor->LossyScale().x);
    Vector2 axisRight = right * worldPerUnit;
    Vector2 axisUp = Vector2::Perpendicular(axisRight);
    auto toScreen = [&](float x, float y) {
        Vector3 p = anchor->InverseTransformPoint(element.TransformPoint(Vector3(x, y, 0.0f)));
        return Vector2(screen.x, screen.y) + axisRight * p.x + axisUp * p.y;
    };
    m.origin = toScreen(0.0f, 0.0f);
    m.axisX = toScreen(1.0f, 0.0f) - m.origin;
    m.axisY = toScreen(0.0f, 1.0f) - m.origin;
    m.visible = axisRight.SqrMagnitude() > 0.0f;
    return m;
}

void Canvas::ForceUpdateCanvases() {
    UiFrame::Layout();
}

}  // namespace engine
