#pragma once

#include <functional>

namespace engine {

/// The debug view, toggled with F1 while a renderer runs: the scene gets its debug drawing (the components'
/// debug-draw hooks, with every object treated as selected), the physics colliders' outlines, whatever the
/// registered drawers add (the navigation mesh, for one), and an overlay with the components' debug labels.
class DebugView {
public:
    /// True while the debug view shows.
    static bool Enabled();
    /// Shows or hides the debug view.
    static void SetEnabled(bool enabled);
    /// Flips it (what F1 does).
    static void Toggle();

    /// Adds a callback that draws with DebugDraw each frame the debug view shows; returns its id.
    static int AddDrawer(std::function<void()> drawer);
    /// Removes a drawer (no-op for an unknown id).
    static void RemoveDrawer(int id);
    /// Runs every drawer (the renderer calls this while the debug view shows).
    static void RunDrawers();
};

}  // namespace engine
