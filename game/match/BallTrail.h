#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "game/kit/debug/KelLastPositionsLineGizmosDrawer.h"

/// Feeds a ball's recent path to the trail drawer on the same object while the debug view shows, so that the path
/// a ball really took can be seen beside the throw path that was predicted for it. It records nothing while the
/// debug view is off, so the game itself pays one test per ball and frame.
class BallTrail : public engine::Component {
    ENGINE_TYPE(BallTrail, engine::Component)
public:
    /// Made when the component is added; its settings come from the scene file.
    BallTrail() = default;

    /// Positions kept: the last this many frames.
    int TrailFrames() const { return trailFrames; }

protected:
    void Start() override;
    void LateUpdate() override;

private:
    int trailFrames = 90;
    engine::Ref<KelLastPositionsLineGizmosDrawer> drawer;
};
