/*
 * Hands the object's position to the trail drawer beside it in each late update while the debug
 * view is on.
 */
#include "game/match/BallTrail.h"

#include "engine/core/Log.h"
#include "engine/render/DebugView.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

ENGINE_REGISTER(BallTrail, "game.match") {
    Field("trailFrames", &BallTrail::trailFrames);
}

void BallTrail::Start() {
    drawer = GetGameObject()->GetComponent<KelLastPositionsLineGizmosDrawer>();
    if (!drawer)
        engine::Log::Warning("The ball trail on '" + GetGameObject()->Name() + "' has no trail drawer to feed.", this);
}

void BallTrail::LateUpdate() {
    if (!engine::DebugView::Enabled())
        return;
    // A count below 1 becomes 1, so a negative setting cannot turn into a huge std::size_t.
    if (KelLastPositionsLineGizmosDrawer* trail = drawer.Get())
        trail->AddPosition(GetTransform()->Position(), static_cast<std::size_t>(trailFrames < 1 ? 1 : trailFrames));
}
