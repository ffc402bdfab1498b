/*
 * Adds a small roll to the object's world rotation each frame, scaled by the frame time so the
 * rate doesn't depend on the frame rate.
 */
#include "game/kit/effects/KelContinuousBlobLightProjector.h"

#include "engine/math/Quaternion.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

ENGINE_REGISTER(KelContinuousBlobLightProjector, "game.kit") {
    Field("speed", &KelContinuousBlobLightProjector::speed);
}

void KelContinuousBlobLightProjector::Update() {
    engine::Transform* transform = GetTransform();
    // At speed 10 a frame of 0.02 seconds turns 0.2 degrees.
    const engine::Quaternion roll =
        engine::Quaternion::AngleAxis(Speed() * engine::Time::DeltaTime(), transform->Forward());
    // A world-space axis turns on the left of the world rotation.
    transform->SetRotation(roll * transform->Rotation());
}
