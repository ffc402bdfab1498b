#pragma once

#include <cstdint>

#include "engine/scene/Component.h"

namespace engine {

/// The in-game log viewer: a panel in the debug view's overlay with the run's last warnings and errors
/// (LogHistory), each with the seconds and frame it was written at and the object it concerns, newest at the
/// bottom, wrapped to the panel and sized for a phone's screen. A finger dragged down over the panel (or Page Up)
/// scrolls back to older entries, dragged up (or Page Down) forward again; while scrolled to the bottom new
/// entries come into view as they arrive, while scrolled back the view stays on what is read.
///
/// The object it sits on stays across scene loads when `keepAcrossScenes` is set (the default) and it is a root
/// object, so one viewer placed in the first scene serves the whole run. Removing its object removes the viewer.
class LogViewer final : public Component {
    ENGINE_TYPE(LogViewer, Component)
public:
    /// Made when the component is added; its settings come from the scene file.
    LogViewer() = default;

    /// Entries shown at once.
    int VisibleLines() const { return visibleLines; }
    /// Sets the entries shown at once (at least 1).
    void SetVisibleLines(int value) { visibleLines = value < 1 ? 1 : value; }
    /// Entries hidden below the view: 0 shows the newest.
    int ScrollBack() const { return scrollBack; }
    /// Scrolls back by `lines` entries (forward for a negative count), within what the history holds.
    void ScrollBy(int lines);
    /// The first history index shown and how many entries are shown, for the current scroll position.
    void VisibleRange(int& outFirst, int& outCount) const;

protected:
    void OnCreate() override;
    void Update() override;
    void OnDebugOverlay() override;

private:
    int MaxScrollBack() const;
    // Keeps a scrolled-back view on the entries being read while new ones arrive below.
    void FollowNewEntries();

    int visibleLines = 8;
    bool keepAcrossScenes = true;
    int scrollBack = 0;
    std::uint64_t seenTotal = 0;
    // The panel's last rectangle in screen pixels (y down), for telling a drag over it.
    float panelLeft = 0, panelTop = 0, panelRight = 0, panelBottom = 0;
    bool dragging = false;
    float dragPixels = 0;
    float lineHeight = 24;
};

}  // namespace engine
