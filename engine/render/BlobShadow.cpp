#include "engine/render/BlobShadow.h"

#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/Reflect.h"

ENGINE_REGISTER(engine::BlobShadow, "engine.render") {
    Field("radius", &engine::BlobShadow::radius);
    Field("opacity", &engine::BlobShadow::opacity);
    Field("groundHeight", &engine::BlobShadow::groundHeight);
}

namespace engine {

void BlobShadow::Shape(const Vector3& position, Vector3& outCenter, float& outDiameter, float& outOpacity) const {
    const float height = Mathf::Max(position.y - groundHeight, 0.0f);
    // A hair above the ground so the floor never hides it; the round falloff softens the outer half.
    outCenter = Vector3(position.x, groundHeight + 0.015f, position.z);
    outDiameter = Mathf::Max(radius, 0.0f) * 2.6f * (1.0f + 0.12f * height);
    outOpacity = Mathf::Clamp01(opacity) / (1.0f + 0.6f * height);
}

}  // namespace engine
