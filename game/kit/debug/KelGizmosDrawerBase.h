#pragma once

#include "engine/scene/Component.h"

/// Base of the debug drawers: they draw with engine::DebugDraw while the debug view shows (the game's stand-in for
/// an editor) and cost nothing otherwise. A drawer draws either always or only while its object is selected
/// (the default; in the debug view every object counts as selected), never both, and nothing when IsDrawGizmos()
/// is false.
class KelGizmosDrawerBase : public engine::Component {
    ENGINE_TYPE(KelGizmosDrawerBase, engine::Component)
public:
    /// Whether the drawer draws at all.
    bool IsDrawGizmos() const { return _isDrawGizmos; }
    /// Sets whether the drawer draws at all.
    void SetIsDrawGizmos(bool value) { _isDrawGizmos = value; }
    /// Whether it draws only while selected (true) or always (false).
    bool IsDrawGizmosWhenSelected() const { return _isDrawGizmosWhenSelected; }
    /// Sets whether it draws only while selected.
    void SetIsDrawGizmosWhenSelected(bool value) { _isDrawGizmosWhenSelected = value; }

protected:
    KelGizmosDrawerBase() = default;

    /// Draws the drawer's shapes with engine::DebugDraw.
    virtual void OnGizmos() = 0;

    void OnDebugDraw() override;
    void OnDebugDrawSelected() override;

private:
    bool _isDrawGizmos = true;
    bool _isDrawGizmosWhenSelected = true;
};
