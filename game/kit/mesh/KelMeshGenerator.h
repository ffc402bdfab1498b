#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Event.h"
#include "engine/math/Vector2.h"
#include "engine/scene/Component.h"
#include "game/kit/mesh/KelMeshGeneratorMeshData.h"

/// Turns a 2D polyline into a solid mesh: one thin slab per straight run of the line, 0.1 wide on the line's
/// left (seen along its direction), from z 0.75 to a front depth between 0.95 and 1.
///
/// Every slab is a block of 8 vertices and 12 triangles, in the order the runs are found; the mesh has no
/// texture coordinates and no normals. Points continue a run while the slope from the run's start stays within
/// 0.1 of the run's slope and the line does not turn back against the run, so a line that doubles back keeps
/// both legs. The four front depths of a block are drawn from a generator of the mesh's own, seeded from the
/// points themselves: the same polyline always gives the same mesh, and generating one never moves the game's
/// shared random sequence.
class KelMeshGenerator : public engine::Component {
    ENGINE_TYPE(KelMeshGenerator, engine::Component)
public:
    /// The listeners of finished meshes, called inside Generate in the order they were added.
    engine::Event<void(KelMeshGeneratorMeshData&)>& OnMeshGenerated() { return onMeshGenerated; }

    /// Builds the mesh of `points` and hands it to the OnMeshGenerated listeners (without listeners it is
    /// dropped). Fewer than two points is a KelArgumentOutOfRangeError and a point that is not finite a
    /// std::invalid_argument naming its index; either way nothing is built and no listener runs.
    void Generate(std::span<const engine::Vector2> points);

    /// The mesh of `points`, built as Generate builds it, without raising the event (same errors).
    std::shared_ptr<engine::Mesh> Build(std::span<const engine::Vector2> points);

    /// Width of every slab, on the line's left.
    static constexpr float kWidth = 0.1f;
    /// Depth of the back face of every slab.
    static constexpr float kBackDepth = 0.75f;
    /// Smallest front depth of a vertex.
    static constexpr float kMinFrontDepth = 0.95f;
    /// Largest front depth of a vertex.
    static constexpr float kMaxFrontDepth = 1.0f;
    /// Vertices of one slab's block.
    static constexpr int kBlockVertices = 8;
    /// Triangle indices of one slab's block.
    static constexpr int kBlockIndices = 36;

private:
    /// (p2.y − p1.y) / (p2.x − p1.x): infinite for a vertical step, not a number for coincident points.
    static float GetSlope(engine::Vector2 p1, engine::Vector2 p2);
    /// The start point moved 0.1 to the left of the direction from p1 to p2.
    static engine::Vector2 GetNormal(engine::Vector2 p1, engine::Vector2 p2);
    /// Fills `runs` with the index pairs (start, end) of the slabs of `points`.
    void FindRuns(std::span<const engine::Vector2> points);

    struct Run {
        int start;
        int end;
    };

    engine::Event<void(KelMeshGeneratorMeshData&)> onMeshGenerated;
    // Reused between generations so that a rebuilt line does not allocate its run list again.
    std::vector<Run> runs;
};
