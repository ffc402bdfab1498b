/*
 * Stores a line's points and guards access to them by index. SetPosition and GetPosition check the
 * index and send bad ones to ReportIndex, and WorldPosition builds on GetPosition, so it shares
 * that check. Nothing is drawn here.
 */
#include "engine/effects/LineRenderer.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/Transform.h"

namespace engine {

ENGINE_REGISTER(LineRenderer, "engine.effects") {
    Field("positions", &LineRenderer::positions);
    Field("useWorldSpace", &LineRenderer::useWorldSpace);
    Field("startWidth", &LineRenderer::startWidth);
    Field("endWidth", &LineRenderer::endWidth);
    Field("widthMultiplier", &LineRenderer::widthMultiplier);
    Field("startColor", &LineRenderer::startColor);
    Field("endColor", &LineRenderer::endColor);
    Field("loop", &LineRenderer::loop);
    Field("numCornerVertices", &LineRenderer::numCornerVertices);
    Field("numCapVertices", &LineRenderer::numCapVertices);
}

// Const so that GetPosition can call it; the flag it sets is mutable for that reason. The flag is
// never cleared here, so later bad indices on the same line stay silent.
void LineRenderer::ReportIndex(int index) const {
    // Once per line: a bad index in per-frame code would otherwise fill the log.
    if (indexReported)
        return;
    indexReported = true;
    Log::Error("LineRenderer on \"" + Name() + "\": point index " + std::to_string(index) + " is outside the line's " +
                   std::to_string(positions.size()) + " points",
               this);
}

void LineRenderer::SetPositionCount(int count) {
    if (count < 0) {
        Log::Error("LineRenderer on \"" + Name() + "\": a point count of " + std::to_string(count) +
                       " is not possible; 0 is used",
                   this);
        count = 0;
    }
    // Existing points below the new count keep their values: going from 2 to 4 adds two zero
    // points after the first two.
    positions.resize(static_cast<std::size_t>(count), Vector3::Zero());
}

void LineRenderer::SetPosition(int index, const Vector3& position) {
    if (index < 0 || index >= PositionCount()) {
        ReportIndex(index);
        return;
    }
    positions[index] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= PositionCount()) {
        ReportIndex(index);
        return Vector3::Zero();
    }
    return positions[index];
}

void LineRenderer::SetPositions(std::span<const Vector3> points) {
    positions.assign(points.begin(), points.end());
}

int LineRenderer::GetPositions(std::span<Vector3> out) const {
    // The smaller size wins: 5 points into a span of 3 copies 3, and entries of a larger span past
    // the points are left untouched.
    std::size_t n = std::min(out.size(), positions.size());
    std::copy_n(positions.begin(), n, out.begin());
    return static_cast<int>(n);
}

Vector3 LineRenderer::WorldPosition(int index) const {
    Vector3 p = GetPosition(index);
    // A bad index yields the zero point, which in local space is transformed like any other.
    // Without a transform the stored point is returned unchanged.
    return useWorldSpace || GetTransform() == nullptr ? p : GetTransform()->TransformPoint(p);
}

}  // namespace engine
