#pragma once

#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/effects/LineRenderer.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

class KelPolylineShape;

namespace engine {
class Button;
}

/// Lets the primary finger draw a polyline on the ground for a KelPolylineShape: while the finger is down its
/// path over the ground plane (the main camera's view through the finger, met at `groundHeight`) is collected,
/// a point every `minSpacing` units, and shown on the stroke line; when it lifts, the points (in the shape's own
/// plane) become the shape, replacing the one drawn before. A touch that begins on the UI draws nothing, a cancelled
/// one is dropped, and the clear button (or Clear) removes the shape.
///
/// A stroke holds at most `maxPoints` points; the first point past that is reported once and the stroke stops
/// growing. The point lists are sized when the drawer comes to life, so drawing allocates nothing until the lift.
class KelPolylineDrawer : public engine::Component {
    ENGINE_TYPE(KelPolylineDrawer, engine::Component)
public:
    /// Removes the drawn shape and any stroke under way.
    void Clear();
    /// True while a stroke is being drawn.
    bool Drawing() const { return drawing; }
    /// The points of the stroke under way (or the last one), in world space.
    const std::vector<engine::Vector3>& StrokePoints() const { return worldPoints; }
    /// Raised after a lift that made a shape.
    engine::Event<void()>& OnDrawn() { return onDrawn; }

protected:
    void OnCreate() override;
    void Start() override;
    void OnTeardown() override;
    void Update() override;

private:
    bool GroundPoint(engine::Vector2 screen, engine::Vector3& outWorld) const;
    void Begin(engine::Vector2 screen);
    void Extend(engine::Vector2 screen, bool last);
    void Finish();
    void DropStroke();
    void ShowStroke();

    engine::Ref<KelPolylineShape> shape;
    engine::Ref<engine::LineRenderer> stroke;
    engine::Ref<engine::Button> clearButton;
    float minSpacing = 0.25f;
    int maxPoints = 200;
    float groundHeight = 0.0f;
    float strokeLift = 0.05f;

    std::vector<engine::Vector3> worldPoints;
    std::vector<engine::Vector2> localPoints;
    bool drawing = false;
    bool ignoringTouch = false;
    bool reportedFull = false;
    engine::Event<void()>::Id clearId = 0;
    engine::Event<void()> onDrawn;
};
