#include "game/kit/effects/KelContinuousRotater.h"

#include "engine/math/Quaternion.h"
#include "engine/scene/Transform.h"

ENGINE_REGISTER(KelContinuousRotater, "game.kit") {
    Field("angle", &KelContinuousRotater::angle);
    Field("axis", &KelContinuousRotater::axis);
}

void KelContinuousRotater::Update() {
    engine::Transform* transform = GetTransform();
    // An own-space axis turns on the right of the local rotation.
    transform->SetLocalRotation(transform->LocalRotation() * engine::Quaternion::AngleAxis(angle, axis));
}
