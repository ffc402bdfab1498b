/*
 * Turns a collider's local shape and its object's scale into a Bullet shape owned by the caller.
 * The scale is baked into the dimensions, and sizes are kept from reaching zero.
 */
#include "engine/physics/ShapeFactory.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/BulletConvert.h"

namespace engine {

namespace {
// Bullet keeps the margin inside a box; a margin larger than half the thinnest side would turn it inside out.
constexpr float kBoxMargin = 0.04f;
constexpr float kMinExtent = 1e-4f;
}  // namespace

std::unique_ptr<btCollisionShape> ShapeFactory::Make(const ColliderShape& ls, const Vector3& scale) {
    // Mirrored (negative) scales give the same size as positive ones.
    const Vector3 s(std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z));
    switch (ls.kind) {
        case ColliderShape::Kind::Box: {
            const Vector3 half = Vector3::Max(Vector3::Scale(ls.halfExtents, s), Vector3::One() * kMinExtent);
            auto box = std::make_unique<btBoxShape>(BulletConvert::ToBt(half));
            // Half extents (1, 0.02, 1) give a margin of 0.01 instead of 0.04.
            box->setMargin(std::min(kBoxMargin, std::min(half.x, std::min(half.y, half.z)) * 0.5f));
            return box;
        }
        case ColliderShape::Kind::Sphere:
            // A sphere cannot be stretched, so the largest axis wins: radius 0.5 at scale (1, 2,
            // 3) becomes 1.5.
            return std::make_unique<btSphereShape>(std::max(ls.radius * std::max(s.x, std::max(s.y, s.z)), kMinExtent));
        case ColliderShape::Kind::Capsule: {
            const int a = ls.axis;
            // The two axes across the capsule set its radius. With axis 1, radius 0.5, halfHeight
            // 0.5 and scale (2, 3, 1), the radius is 1, the total 6 and the cylinder 4. At scale
            // (4, 1, 1) the cylinder would be negative, so it becomes 0 and leaves a ball of
            // radius 2.
            const float radius = std::max(ls.radius * std::max(s[(a + 1) % 3], s[(a + 2) % 3]), kMinExtent);
            const float total = (ls.halfHeight + ls.radius) * 2.0f * s[a];
            // Bullet's capsule height is the cylinder part only.
            const float cylinder = std::max(total - 2.0f * radius, 0.0f);
            if (a == 0)
                return std::make_unique<btCapsuleShapeX>(radius, cylinder);
            if (a == 2)
                return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
            return std::make_unique<btCapsuleShape>(radius, cylinder);
        }
    }
    // Reached only for a kind outside the enum; callers still get a shape, not null.
    return std::make_unique<btSphereShape>(kMinExtent);
}

}  // namespace engine
