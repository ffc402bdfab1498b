#pragma once

#include <memory>

#include "engine/assets/Mesh.h"

/// What one polyline generation hands to its listeners: the finished mesh and the largest x of the line.
class KelMeshGeneratorMeshData {
public:
    /// The largest x among the polyline's points.
    float RightMostPoint() const { return rightMostPoint; }
    /// Sets the largest x of the line.
    void SetRightMostPoint(float value) { rightMostPoint = value; }
    /// The generated mesh; a listener that keeps it shares it (the generator keeps no copy).
    const std::shared_ptr<engine::Mesh>& Mesh() const { return mesh; }
    /// Sets the mesh.
    void SetMesh(std::shared_ptr<engine::Mesh> value) { mesh = std::move(value); }

private:
    float rightMostPoint = 0.0f;
    std::shared_ptr<engine::Mesh> mesh;
};
