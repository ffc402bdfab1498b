#include "game/kit/mesh/KelMeshGenerator.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/math/RandomGenerator.h"
#include "game/foundation/KelArgumentOutOfRangeError.h"

ENGINE_REGISTER(KelMeshGenerator, "game.kit") {}

namespace {

constexpr float kSlopeTolerance = 0.1f;

// Triangles of one block as offsets from its first vertex: back face, front face, end cap, start cap, outer long
// side, long side on the line. Each winds clockwise seen from outside the block.
constexpr int kBlockTriangles[KelMeshGenerator::kBlockIndices] = {4, 5, 6, 4, 6, 7, 2, 1, 0, 3, 2, 0, 6, 2, 3, 7, 6, 3,
                                                                  1, 5, 4, 0, 1, 4, 5, 1, 2, 6, 5, 2, 3, 0, 4, 3, 4, 7};

// The seed of a polyline's own depth generator: FNV-1a over the bits of its coordinates, so that equal lines get
// equal depths and a line drawn a little differently gets others.
int SeedOf(std::span<const engine::Vector2> points) {
    std::uint32_t hash = 2166136261u;
    auto mix = [&hash](float value) {
        std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
        for (int shift = 0; shift < 32; shift += 8) {
            hash ^= (bits >> shift) & 0xFFu;
            hash *= 16777619u;
        }
    };
    for (const engine::Vector2& p : points) {
        mix(p.x);
        mix(p.y);
    }
    return static_cast<int>(hash);
}

void CheckPoints(std::span<const engine::Vector2> points) {
    if (points.size() < 2) {
        throw KelArgumentOutOfRangeError(
            "points", "A polyline mesh needs at least two points; got " + std::to_string(points.size()) + ".");
    }
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (!std::isfinite(points[i].x) || !std::isfinite(points[i].y)) {
            throw std::invalid_argument("Point " + std::to_string(i) + " of the polyline is not finite (" +
                                        std::to_string(points[i].x) + ", " + std::to_string(points[i].y) + ").");
        }
    }
}

}  // namespace

float KelMeshGenerator::GetSlope(engine::Vector2 p1, engine::Vector2 p2) {
    return (p2.y - p1.y) / (p2.x - p1.x);
}

engine::Vector2 KelMeshGenerator::GetNormal(engine::Vector2 p1, engine::Vector2 p2) {
    engine::Vector2 d = (p2 - p1).Normalized();
    return engine::Vector2(p1.x - d.y * kWidth, p1.y + d.x * kWidth);
}

void KelMeshGenerator::FindRuns(std::span<const engine::Vector2> points) {
    runs.clear();
    const int n = static_cast<int>(points.size());
    int a = 0;
    float previousSlope = GetSlope(points[0], points[1]);
    // The first step is the run itself: it never starts a slab, even when its slope is infinite or not a number
    // (a vertical first step would otherwise leave an empty block at the first point).
    for (int i = 2; i < n; ++i) {
        float slope = GetSlope(points[a], points[i]);
        // A point that steps back against the run lies on the same slope but would be swallowed by it: the run
        // ends at the turning point instead, so that every leg of the line keeps its slab.
        bool turnsBack = engine::Vector2::Dot(points[i] - points[i - 1], points[i - 1] - points[a]) < 0.0f;
        if (std::fabs(slope - previousSlope) < kSlopeTolerance && !turnsBack)
            continue;
        runs.push_back(Run{a, i - 1});
        a = i - 1;
        previousSlope = slope;
    }
    runs.push_back(Run{a, n - 1});
}

std::shared_ptr<engine::Mesh> KelMeshGenerator::Build(std::span<const engine::Vector2> points) {
    CheckPoints(points);
    FindRuns(points);

    engine::RandomGenerator depths(SeedOf(points));
    auto mesh = std::make_shared<engine::Mesh>("Polyline");
    mesh->vertices.reserve(runs.size() * kBlockVertices);
    mesh->triangles.reserve(runs.size() * kBlockIndices);
    for (const Run& run : runs) {
        const engine::Vector2 p = points[static_cast<std::size_t>(run.start)];
        const engine::Vector2 e = points[static_cast<std::size_t>(run.end)];
        const engine::Vector2 nearStart = GetNormal(p, e);
        const engine::Vector2 nearEnd = e - p + nearStart;
        const engine::Vector2 corners[4] = {p, nearStart, nearEnd, e};
        for (const engine::Vector2& c : corners)
            mesh->vertices.emplace_back(c.x, c.y, depths.Range(kMinFrontDepth, kMaxFrontDepth));
        for (const engine::Vector2& c : corners)
            mesh->vertices.emplace_back(c.x, c.y, kBackDepth);
    }
    const int vertexCount = static_cast<int>(mesh->vertices.size());
    for (int b = 0; b < vertexCount; b += kBlockVertices) {
        for (int offset : kBlockTriangles)
            mesh->triangles.push_back(b + offset);
    }
    mesh->MarkChanged();
    return mesh;
}

void KelMeshGenerator::Generate(std::span<const engine::Vector2> points) {
    std::shared_ptr<engine::Mesh> mesh = Build(points);
    float rightMost = points[0].x;
    for (const engine::Vector2& p : points)
        rightMost = std::max(rightMost, p.x);
    if (onMeshGenerated.Count() == 0)
        return;
    KelMeshGeneratorMeshData data;
    data.SetMesh(std::move(mesh));
    data.SetRightMostPoint(rightMost);
    onMeshGenerated.Invoke(data);
}
