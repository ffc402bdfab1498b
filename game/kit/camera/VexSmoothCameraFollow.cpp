/*
 * Places its object at the target's position plus an offset, by snapping or smoothing. LateUpdate
 * reads the settings through their virtual getters, so a subclass override takes effect without
 * replacing the movement.
 */
#include "game/kit/camera/VexSmoothCameraFollow.h"

#include "engine/math/Mathf.h"
#include "engine/scene/Time.h"

ENGINE_REGISTER(VexSmoothCameraFollow, "game.kit") {
    Field("smoothFollow", &VexSmoothCameraFollow::smoothFollow);
    Field("smoothTime", &VexSmoothCameraFollow::smoothTime);
    Field("followOffset", &VexSmoothCameraFollow::followOffset);
    Field("target", &VexSmoothCameraFollow::target);
}

void VexSmoothCameraFollow::LateUpdate() {
    engine::Transform* followed = Target();
    if (followed == nullptr)
        return;
    const engine::Vector3 goal = followed->Position() + FollowOffset();
    engine::Transform* transform = GetTransform();
    if (!SmoothFollow()) {
        transform->SetPosition(goal);
        return;
    }
    // `velocity` is both input and output here; resetting it each frame would make the motion lose
    // its momentum.
    transform->SetPosition(engine::Vector3::SmoothDamp(transform->Position(), goal, velocity, SmoothTime(),
                                                       engine::Mathf::Infinity, engine::Time::DeltaTime()));
}
