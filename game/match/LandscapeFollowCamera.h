#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "game/kit/camera/VexSmoothCameraFollow.h"

/// The level camera for landscape windows. The court is framed for a portrait screen; in a landscape window
/// the whole court would show as a small strip in the middle. While the screen is wider than high, the main
/// camera comes `closeness` of its distance nearer and follows the player along the court's length with the
/// kit's smooth follow (smoothed, since the player's body moves on physics steps), keeping its rotation, so
/// screen directions stay the court's. Back in portrait it returns to its own pose.
///
/// It sits at the court's centre (the point the portrait camera looks at). Without a main camera or a player
/// it warns once and leaves the camera alone.
class LandscapeFollowCamera : public engine::Component {
    ENGINE_TYPE(LandscapeFollowCamera, engine::Component)
public:
    /// True while the landscape follow is on.
    bool Following() const { return following; }

protected:
    /// Finds the camera and the player and remembers the camera's portrait pose.
    void Start() override;
    /// Switches with the screen's shape and moves the followed point.
    void Update() override;

private:
    void SetFollowing(bool on);
    engine::Vector3 FocusPoint() const;

    float closeness = 0.55f;
    float smoothTime = 0.3f;
    float lookAhead = 2.0f;
    float lengthLimit = 4.0f;

    engine::Ref<engine::Camera> camera;
    engine::Ref<engine::Transform> player;
    engine::Ref<VexSmoothCameraFollow> follow;
    engine::Ref<engine::Transform> focus;
    engine::Vector3 portraitPosition;
    bool following = false;
    bool ready = false;
};
