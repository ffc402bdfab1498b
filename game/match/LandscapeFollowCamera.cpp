/*
 * Switches the main camera between its stored starting position and a smoothed follow as the
 * screen changes shape. Start gathers the camera, the player, a follow component on the camera's
 * object and a helper child object, then sets `ready`, without which Update does nothing. Update
 * compares width with height, calls SetFollowing when the answer changes, and keeps the helper at
 * FocusPoint while following. The follow component then chases the helper rather than the player.
 */
#include "game/match/LandscapeFollowCamera.h"

#include "engine/core/Log.h"
#include "engine/input/Screen.h"
#include "engine/math/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "game/match/PlayerInput.h"

ENGINE_REGISTER(LandscapeFollowCamera, "game.match") {
    Field("closeness", &LandscapeFollowCamera::closeness);
    Field("smoothTime", &LandscapeFollowCamera::smoothTime);
    Field("lookAhead", &LandscapeFollowCamera::lookAhead);
    Field("lengthLimit", &LandscapeFollowCamera::lengthLimit);
}

void LandscapeFollowCamera::Start() {
    camera = engine::Camera::Main();
    if (PlayerInput* input = engine::FindObjectOfType<PlayerInput>())
        player = input->GetTransform();
    if (!camera || !player) {
        engine::Log::Warning(Name() +
                                 ": LandscapeFollowCamera needs a main camera and a player in the scene; the "
                                 "camera stays as it is",
                             this);
        return;
    }
    // Read before any follow can move the camera: both the return to portrait and the follow
    // offset are worked out from it.
    portraitPosition = camera->GetTransform()->Position();
    engine::GameObject* cameraObject = camera->GetGameObject();
    follow = cameraObject->GetComponent<VexSmoothCameraFollow>();
    if (!follow)
        follow = cameraObject->AddComponent<VexSmoothCameraFollow>();
    // Matches `following`, which starts false; a landscape window is switched over by the first
    // Update.
    follow->SetEnabled(false);
    engine::GameObject* point = engine::GameObject::CreateIn(GetGameObject()->GetScene(), "LandscapeFocus");
    point->GetTransform()->SetParent(GetTransform(), false);
    focus = point->GetTransform();
    ready = true;
}

// With the centre at z 0, `lookAhead` 2 and `lengthLimit` 4, a player at z 1 gives 3, while one at
// z 3 gives 5 and is held at 4.
engine::Vector3 LandscapeFollowCamera::FocusPoint() const {
    const engine::Vector3 centre = GetTransform()->Position();
    const float along = player->Position().z + lookAhead;
    return {centre.x, centre.y, engine::Mathf::Clamp(along, centre.z - lengthLimit, centre.z + lengthLimit)};
}

void LandscapeFollowCamera::SetFollowing(bool on) {
    following = on;
    engine::Transform* cameraTransform = camera->GetTransform();
    if (!on) {
        follow->SetEnabled(false);
        cameraTransform->SetPosition(portraitPosition);
        return;
    }
    // The factor scales what remains of the distance: at 0.55, a camera 10 up and 10 back gets an
    // offset of 5.5 and 5.5.
    const engine::Vector3 offset = (portraitPosition - GetTransform()->Position()) * closeness;
    focus->SetPosition(FocusPoint());
    follow->SetTarget(focus.Get());
    follow->SetFollowOffset(offset);
    follow->SetSmoothFollow(true);
    follow->SetSmoothTime(smoothTime);
    // The switch itself is a cut, not a glide across the court.
    cameraTransform->SetPosition(focus->Position() + offset);
    follow->SetEnabled(true);
}

void LandscapeFollowCamera::Update() {
    if (!ready || !camera || !player || !follow || !focus)
        return;
    // A square screen counts as portrait.
    const bool landscape = engine::Screen::Width() > engine::Screen::Height();
    if (landscape != following)
        SetFollowing(landscape);
    if (following)
        focus->SetPosition(FocusPoint());
}
