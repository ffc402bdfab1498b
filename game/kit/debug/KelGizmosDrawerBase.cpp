/*
 * Passes the two debug draw callbacks on to OnGizmos(). Their tests of the selected flag are
 * opposites, so even when both callbacks arrive in a frame, only one of them draws.
 */
#include "game/kit/debug/KelGizmosDrawerBase.h"

#include "engine/render/DebugView.h"

ENGINE_REGISTER(KelGizmosDrawerBase, "game.kit") {
    Field("_isDrawGizmos", &KelGizmosDrawerBase::_isDrawGizmos);
    Field("_isDrawGizmosWhenSelected", &KelGizmosDrawerBase::_isDrawGizmosWhenSelected);
}

void KelGizmosDrawerBase::OnDebugDraw() {
    if (engine::DebugView::Enabled() && _isDrawGizmos && !_isDrawGizmosWhenSelected)
        OnGizmos();
}

void KelGizmosDrawerBase::OnDebugDrawSelected() {
    if (engine::DebugView::Enabled() && _isDrawGizmos && _isDrawGizmosWhenSelected)
        OnGizmos();
}
