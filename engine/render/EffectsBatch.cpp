/*
 * Turns particles, blob shadows and lines into triangles on the CPU for one camera. Begin empties
 * both vertex lists and stores the camera's eye and axes, which Billboard and Ribbon need to face
 * it, so it must come first. CollectSceneEffects then walks the active components and passes each
 * kind to its shape function. Particles and discs share one list, ribbons go to the other.
 */
#include "engine/render/EffectsBatch.h"

#include "engine/math/Mathf.h"

#include "engine/effects/LineRenderer.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/InterpolatedPose.h"
#include "engine/scene/SceneRuntime.h"
#include "engine/scene/Transform.h"

namespace engine {

void EffectsBatch::Begin(const Vector3& cameraEye, const Vector3& cameraRight, const Vector3& cameraUp) {
    Clear();
    eye = cameraEye;
    right = cameraRight;
    up = cameraUp;
}

// Splits the quad into triangles a-b-c and a-c-d, six vertices with no index buffer. The corners
// must follow the outline, or the two halves overlap.
void EffectsBatch::Quad(const Vertex& a, const Vertex& b, const Vertex& c, const Vertex& d, std::vector<Vertex>& out) {
    out.push_back(a);
    out.push_back(b);
    out.push_back(c);
    out.push_back(a);
    out.push_back(c);
    out.push_back(d);
}

// Steps half the size along the camera's axes to reach each corner: with size 2, right (1, 0, 0)
// and up (0, 1, 0), the corners lie 1 away from the center in x and in y.
void EffectsBatch::Billboard(const Vector3& center, float size, const Color& color) {
    const Vector3 r = right * (size * 0.5f);
    const Vector3 u = up * (size * 0.5f);
    auto vertex = [&](const Vector3& p, float s, float t) {
        return Vertex{p.x, p.y, p.z, s, t, color.r, color.g, color.b, color.a};
    };
    Quad(vertex(center - r - u, 0, 0), vertex(center - r + u, 0, 1), vertex(center + r + u, 1, 1),
         vertex(center + r - u, 1, 0), vertices);
}

void EffectsBatch::FlatDisc(const Vector3& center, float size, const Color& color) {
    const Vector3 r(size * 0.5f, 0, 0);
    const Vector3 f(0, 0, size * 0.5f);
    auto vertex = [&](const Vector3& p, float s, float t) {
        return Vertex{p.x, p.y, p.z, s, t, color.r, color.g, color.b, color.a};
    };
    Quad(vertex(center - r - f, 0, 0), vertex(center - r + f, 0, 1), vertex(center + r + f, 1, 1),
         vertex(center + r - f, 1, 0), vertices);
}

void EffectsBatch::Ribbon(const Vector3* points, int count, float startWidth, float endWidth, const Color& startColor,
                          const Color& endColor) {
    // A single point has no direction, and count - 1 below would divide by zero.
    if (count < 2)
        return;
    Vertex previousLeft{};
    Vertex previousRight{};
    for (int i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(count - 1);
        // Inner points take the direction from the previous point to the next, so the quads on
        // both sides of a bend share one edge; the two ends use their single neighbour.
        const Vector3 tangent = points[i < count - 1 ? i + 1 : i] - points[i > 0 ? i - 1 : i];
        Vector3 side = Vector3::Cross(tangent, eye - points[i]).Normalized();
        // The cross product is zero when the line runs straight at the eye or the neighbouring
        // points coincide; the camera's right axis then still gives the ribbon a width.
        if (side.SqrMagnitude() == 0.0f)
            side = right;
        const Vector3 offset = side * (Mathf::LerpUnclamped(startWidth, endWidth, t) * 0.5f);
        const Color c = Color::Lerp(startColor, endColor, t);
        const Vector3 l = points[i] - offset;
        const Vector3 r = points[i] + offset;
        const Vertex left{l.x, l.y, l.z, 0.5f, 0.5f, c.r, c.g, c.b, c.a};
        const Vertex rightV{r.x, r.y, r.z, 0.5f, 0.5f, c.r, c.g, c.b, c.a};
        if (i > 0)
            Quad(previousLeft, left, rightV, previousRight, ribbonVertices);
        previousLeft = left;
        previousRight = rightV;
    }
}

void EffectsBatch::CollectSceneEffects() {
    SceneRuntime::Get().ForEachActiveComponent([this](Component* c) {
        if (!c->IsActiveAndEnabled())
            return true;
        if (auto* ps = dynamic_cast<ParticleSystem*>(c)) {
            const Particle* particles = ps->ParticleData();
            const int n = ps->ParticleCount();
            for (int i = 0; i < n; ++i)
                Billboard(ps->ParticleWorldPosition(particles[i]), particles[i].size, particles[i].color);
        } else if (auto* shadow = dynamic_cast<BlobShadow*>(c)) {
            Vector3 at;
            Quaternion turn;
            InterpolatedPose::Of(*shadow->GetTransform(), at, turn);
            Vector3 center;
            float size = 0.0f;
            float opacity = 0.0f;
            shadow->Shape(at, center, size, opacity);
            FlatDisc(center, size, Color(0.02f, 0.03f, 0.05f, opacity));
        } else if (auto* line = dynamic_cast<LineRenderer*>(c)) {
            // The points go into a fixed array on the stack, so a line with more positions is
            // drawn up to its 256th, and the end width and colour are reached there.
            constexpr int kMaxPoints = 256;
            Vector3 points[kMaxPoints];
            const int n = line->PositionCount() < kMaxPoints ? line->PositionCount() : kMaxPoints;
            const Transform* t = line->GetTransform();
            for (int i = 0; i < n; ++i)
                points[i] = line->UseWorldSpace() ? line->GetPosition(i) : t->TransformPoint(line->GetPosition(i));
            Ribbon(points, n, line->StartWidth(), line->EndWidth(), line->StartColor(), line->EndColor());
        }
        return true;
    });
}

}  // namespace engine
