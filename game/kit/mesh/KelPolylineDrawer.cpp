/*
 * Turns the first touch into a polyline on a horizontal plane and hands it to a KelPolylineShape.
 * Update reads the touch phase: a begin starts a stroke, moves extend it, an end or a vanished
 * touch finishes it, and a cancel throws it away. Points gather in worldPoints, are mirrored onto
 * the stroke line, and are converted to the shape's local plane only in Finish. The flags drawing
 * and ignoringTouch gate the later phases, so a touch whose begin missed the ground or landed on
 * UI adds nothing.
 */
#include "game/kit/mesh/KelPolylineDrawer.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "game/kit/mesh/KelPolylineShape.h"

ENGINE_REGISTER(KelPolylineDrawer, "game.kit") {
    Field("shape", &KelPolylineDrawer::shape);
    Field("stroke", &KelPolylineDrawer::stroke);
    Field("clearButton", &KelPolylineDrawer::clearButton);
    Field("minSpacing", &KelPolylineDrawer::minSpacing);
    Field("maxPoints", &KelPolylineDrawer::maxPoints);
    Field("groundHeight", &KelPolylineDrawer::groundHeight);
    Field("strokeLift", &KelPolylineDrawer::strokeLift);
}

void KelPolylineDrawer::OnCreate() {
    // The clamp comes before the reserves: a negative count cast to size_t would ask for an
    // enormous allocation.
    if (maxPoints < 2) {
        engine::Log::Warning("The polyline drawer on '" + GetGameObject()->Name() + "' has maxPoints " +
                                 std::to_string(maxPoints) + "; it needs at least 2 and uses 2.",
                             this);
        maxPoints = 2;
    }
    worldPoints.reserve(static_cast<std::size_t>(maxPoints));
    localPoints.reserve(static_cast<std::size_t>(maxPoints));
}

void KelPolylineDrawer::Start() {
    if (engine::Button* button = clearButton.Get())
        clearId = button->OnClick().Add([this] { Clear(); });
}

void KelPolylineDrawer::OnTeardown() {
    // The handler captures this, so it is taken off the button before the drawer goes.
    if (engine::Button* button = clearButton.Get())
        button->OnClick().Remove(clearId);
}

void KelPolylineDrawer::Clear() {
    DropStroke();
    if (KelPolylineShape* target = shape.Get())
        target->Clear();
}

bool KelPolylineDrawer::GroundPoint(engine::Vector2 screen, engine::Vector3& outWorld) const {
    engine::Camera* camera = engine::Camera::Main();
    if (camera == nullptr)
        return false;
    engine::Ray ray = camera->ScreenPointToRay(engine::Vector3(screen.x, screen.y, 0.0f));
    const float dy = ray.Direction().y;
    // A view along or away from the ground never meets it.
    if (std::fabs(dy) < 1e-6f)
        return false;
    // Solves origin.y + distance * dy = groundHeight. From a camera 10 units up with dy = -0.5 and
    // the ground at 0, (0 - 10) / -0.5 gives 20.
    const float distance = (groundHeight - ray.Origin().y) / dy;
    // Written as a negation so that a NaN distance is refused along with ground behind the camera.
    if (!(distance > 0.0f))
        return false;
    outWorld = ray.GetPoint(distance);
    return true;
}

void KelPolylineDrawer::Begin(engine::Vector2 screen) {
    worldPoints.clear();
    reportedFull = false;
    engine::Vector3 p;
    if (!GroundPoint(screen, p))
        return;
    drawing = true;
    worldPoints.push_back(p);
    ShowStroke();
}

void KelPolylineDrawer::Extend(engine::Vector2 screen, bool last) {
    engine::Vector3 p;
    if (!GroundPoint(screen, p))
        return;
    if (worldPoints.empty()) {
        worldPoints.push_back(p);
        return;
    }
    // With minSpacing 0.25 a moving finger needs 0.25 units for a new point, but the lift needs
    // only 0.0625, so a lift 0.1 away is kept.
    const float spacing = (p - worldPoints.back()).Magnitude();
    // The lift point ends the line where the finger left, unless it is right on the last point.
    if (spacing < (last ? minSpacing * 0.25f : minSpacing))
        return;
    // Tested after the spacing, so only a point that would have been added raises the warning;
    // reportedFull keeps it to one per stroke. A lift past the limit is left out too.
    if (static_cast<int>(worldPoints.size()) >= maxPoints) {
        if (!reportedFull) {
            engine::Log::Warning("The stroke on '" + GetGameObject()->Name() + "' reached its " +
                                     std::to_string(maxPoints) + " points; the rest of it is left out.",
                                 this);
            reportedFull = true;
        }
        return;
    }
    worldPoints.push_back(p);
    ShowStroke();
}

void KelPolylineDrawer::Finish() {
    drawing = false;
    if (auto* line = stroke.Get())
        line->SetPositionCount(0);
    KelPolylineShape* target = shape.Get();
    // A tap leaves fewer than two points and returns here, so the shape drawn before stays.
    if (target == nullptr || worldPoints.size() < 2)
        return;
    engine::Transform* plane = target->GetTransform();
    localPoints.clear();
    for (const engine::Vector3& p : worldPoints) {
        // Local z is dropped, since the shape is built in its own x-y plane; worldPoints are left
        // as they are for StrokePoints.
        engine::Vector3 local = plane->InverseTransformPoint(p);
        localPoints.emplace_back(local.x, local.y);
    }
    if (target->SetPoints(localPoints))
        onDrawn.Invoke();
}

void KelPolylineDrawer::DropStroke() {
    drawing = false;
    worldPoints.clear();
    if (auto* line = stroke.Get())
        line->SetPositionCount(0);
}

void KelPolylineDrawer::ShowStroke() {
    engine::LineRenderer* line = stroke.Get();
    if (line == nullptr)
        return;
    line->SetUseWorldSpace(true);
    line->SetPositionCount(static_cast<int>(worldPoints.size()));
    for (std::size_t i = 0; i < worldPoints.size(); ++i)
        line->SetPosition(static_cast<int>(i), worldPoints[i] + engine::Vector3(0.0f, strokeLift, 0.0f));
}

void KelPolylineDrawer::Update() {
    if (engine::Input::TouchCount() == 0) {
        // The finger went away without an end phase this drawer saw (the drawer was off meanwhile).
        if (drawing)
            Finish();
        ignoringTouch = false;
        return;
    }
    const engine::Touch touch = engine::Input::GetTouch(0);
    switch (touch.phase) {
        case engine::TouchPhase::Began: {
            engine::EventSystem* events = engine::EventSystem::Current();
            // The choice made at the begin holds until the touch ends, so a finger that starts on
            // a button and slides off it draws nothing.
            ignoringTouch = events != nullptr && events->IsPointerOverGameObject();
            if (!ignoringTouch)
                Begin(touch.position);
            break;
        }
        case engine::TouchPhase::Moved:
        case engine::TouchPhase::Stationary:
            if (drawing && !ignoringTouch)
                Extend(touch.position, false);
            break;
        case engine::TouchPhase::Ended:
            if (drawing && !ignoringTouch) {
                Extend(touch.position, true);
                Finish();
            }
            ignoringTouch = false;
            break;
        case engine::TouchPhase::Canceled:
            DropStroke();
            ignoringTouch = false;
            break;
    }
}
