#pragma once

#include <span>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace engine {

/// A polyline for the renderer to draw: its points, widths and colours (data only).
///
/// Points are world positions when UseWorldSpace() is set (the default), otherwise positions in the object's
/// local space. Setting points reuses the storage, so a line refreshed every frame with no more points than it
/// had before does not allocate.
class LineRenderer final : public Component {
    ENGINE_TYPE(LineRenderer, Component)
public:
    /// Number of points.
    int PositionCount() const { return static_cast<int>(positions.size()); }
    /// Sets the number of points; new points are at the origin, points past the new count are dropped. A
    /// negative count is reported and taken as 0.
    void SetPositionCount(int count);
    /// Moves point `index`; an index outside the points is reported and ignored.
    void SetPosition(int index, const Vector3& position);
    /// Point `index`, or the origin (reported) for an index outside the points.
    Vector3 GetPosition(int index) const;
    /// Replaces every point (the count becomes the number given).
    void SetPositions(std::span<const Vector3> points);
    /// Copies up to `out.size()` points into `out`; returns how many were copied.
    int GetPositions(std::span<Vector3> out) const;
    /// Point `index` in the world, whatever the space the points are kept in.
    Vector3 WorldPosition(int index) const;

    /// True when the points are world positions.
    bool UseWorldSpace() const { return useWorldSpace; }
    /// Chooses the space of the points.
    void SetUseWorldSpace(bool value) { useWorldSpace = value; }
    /// Width at the first point, `widthMultiplier` included.
    float StartWidth() const { return startWidth * widthMultiplier; }
    /// Width at the last point, `widthMultiplier` included.
    float EndWidth() const { return endWidth * widthMultiplier; }
    /// Colour at the first point.
    Color StartColor() const { return startColor; }
    /// Colour at the last point.
    Color EndColor() const { return endColor; }
    /// True when the last point joins back to the first.
    bool Loop() const { return loop; }

    // Settings read from scene and prefab files.
    /// Whether the points are world positions (else local to the object).
    bool useWorldSpace = true;
    /// Width at the first point before the multiplier, world units.
    float startWidth = 1.0f;
    /// Width at the last point before the multiplier.
    float endWidth = 1.0f;
    /// Scales both widths.
    float widthMultiplier = 1.0f;
    /// Colour at the first point, blended along the line to the last.
    Color startColor = Color::White();
    /// Colour at the last point.
    Color endColor = Color::White();
    /// Whether the last point joins back to the first.
    bool loop = false;
    /// Extra vertices that round each corner (0 for sharp ones).
    int numCornerVertices = 0;
    /// Extra vertices that round each end cap.
    int numCapVertices = 0;

private:
    void ReportIndex(int index) const;

    std::vector<Vector3> positions;
    mutable bool indexReported = false;
};

}  // namespace engine
