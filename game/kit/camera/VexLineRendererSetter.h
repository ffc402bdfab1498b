#pragma once

#include "engine/core/Ref.h"
#include "engine/effects/LineRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

/// Draws a two-point line from a start transform to a target transform through the line renderer on its own
/// object, refreshed every frame, and hides it (position count 0) from the first frame without a target until
/// SetTarget gives one again.
///
/// Without a line renderer or a start point it warns once and draws nothing.
class VexLineRendererSetter : public engine::Component {
    ENGINE_TYPE(VexLineRendererSetter, engine::Component)
public:
    /// Shows the line again, toward `target` (null hides it again in the next frame).
    void SetTarget(engine::Transform* target);

    /// The start of the line, or null.
    engine::Transform* StartPoint() const { return startPoint.Get(); }
    /// Sets the start of the line.
    void SetStartPoint(engine::Transform* value) { startPoint = value; }
    /// The end of the line, or null.
    engine::Transform* TargetPoint() const { return targetPoint.Get(); }
    /// True once the line was hidden for a missing target.
    bool IsTargetNulled() const { return isTargetNulled; }

protected:
    /// Fetches the line renderer and gives it two points.
    void Start() override;
    /// Refreshes or hides the line.
    void Update() override;

private:
    void SetPositions();
    engine::LineRenderer* Line();
    engine::Vector3 ToLineSpace(const engine::LineRenderer& line, const engine::Vector3& world) const;

    engine::Ref<engine::Transform> startPoint;
    engine::Ref<engine::Transform> targetPoint;
    bool isTargetNulled = false;
    engine::Ref<engine::LineRenderer> lineRenderer;
    bool lineWarned = false;
    bool startWarned = false;
};
