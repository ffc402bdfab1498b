/*
 * Eases its object toward a target plus an offset. The two presets change the offset and set the
 * angles at once, so the view turns immediately while the position glides over in LateUpdate.
 */
#include "game/kit/camera/KelTargetPositionFollower.h"

#include "engine/math/Mathf.h"
#include "engine/scene/Time.h"

ENGINE_REGISTER(KelTargetPositionFollower, "game.kit") {
    Field("offset", &KelTargetPositionFollower::offset);
    Field("target", &KelTargetPositionFollower::target);
}

void KelTargetPositionFollower::SetOffset(const engine::Vector3& value) {
    offset = value;
    sideViewOn = false;
}

void KelTargetPositionFollower::SetCamera() {
    // From the ResetCamera offset (0, 9.1, -7.5) the first call gives (1, 9.1, -12.5); a second
    // call only sets the angles again.
    if (!sideViewOn)
        offset = offset + engine::Vector3(1.0f, 0.0f, -5.0f);
    sideViewOn = true;
    GetTransform()->SetLocalEulerAngles({40.0f, -10.0f, 0.0f});
}

void KelTargetPositionFollower::ResetCamera() {
    offset = {0.0f, 9.1f, -7.5f};
    sideViewOn = false;
    GetTransform()->SetLocalEulerAngles({60.0f, 0.0f, 0.0f});
}

void KelTargetPositionFollower::LateUpdate() {
    engine::Transform* followed = target.Get();
    if (followed == nullptr)
        return;
    engine::Transform* transform = GetTransform();
    // SmoothDamp updates `velocity` in place, so it must persist between frames.
    transform->SetPosition(engine::Vector3::SmoothDamp(transform->Position(), followed->Position() + offset, velocity,
                                                       kSmoothTime, engine::Mathf::Infinity,
                                                       engine::Time::DeltaTime()));
}
