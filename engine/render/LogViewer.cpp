/*
 * Shows a scrollable window onto LogHistory inside the debug overlay. Update turns keys and drags
 * into a scroll position counted in entries from the newest, and OnDebugOverlay draws the range
 * that position selects. Drawing also stores the panel's rectangle and line height, which the next
 * Update needs to interpret touches. Both first call FollowNewEntries, so new entries do not shift
 * a scrolled-back view.
 */
#include "engine/render/LogViewer.h"

#include <algorithm>

#include <imgui.h>

#include "engine/core/LogHistory.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/render/DebugOverlay.h"
#include "engine/render/DebugView.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"

namespace engine {

ENGINE_REGISTER(LogViewer, "engine.render") {
    Field("visibleLines", &LogViewer::visibleLines);
    Field("keepAcrossScenes", &LogViewer::keepAcrossScenes);
}

namespace {

// The panel is at most this many overlay text heights wide: long lines wrap rather than run off a phone.
constexpr float kPanelWidthInLines = 40.0f;

const char* LevelLabel(LogLevel level) {
    return level == LogLevel::Error ? "error" : "warning";
}

}  // namespace

void LogViewer::OnCreate() {
    // The registered field can be filled without going through SetVisibleLines, so the minimum is
    // enforced again here.
    visibleLines = std::max(1, visibleLines);
    // Entries logged before this viewer existed must not count as new.
    seenTotal = LogHistory::Total();
    if (keepAcrossScenes && GetTransform()->Parent() == nullptr)
        SceneManager::DontDestroyOnLoad(GetGameObject());
}

int LogViewer::MaxScrollBack() const {
    return std::max(0, static_cast<int>(LogHistory::Count()) - visibleLines);
}

void LogViewer::ScrollBy(int lines) {
    scrollBack = std::clamp(scrollBack + lines, 0, MaxScrollBack());
}

// With 20 entries, 8 visible and a scroll of 3, this gives first 9 and count 8: entries 9 to 16,
// with 3 newer ones below. The scroll is clamped again because the limit may have changed since it
// was set.
void LogViewer::VisibleRange(int& outFirst, int& outCount) const {
    const int count = static_cast<int>(LogHistory::Count());
    const int back = std::clamp(scrollBack, 0, MaxScrollBack());
    outCount = std::min(count, visibleLines);
    outFirst = count - back - outCount;
}

void LogViewer::FollowNewEntries() {
    const std::uint64_t total = LogHistory::Total();
    // At the bottom the scroll stays 0 and the view follows the newest. The difference is capped
    // at the history's capacity before the cast, so it fits an int.
    if (scrollBack > 0 && total > seenTotal)
        ScrollBy(static_cast<int>(std::min<std::uint64_t>(total - seenTotal, LogHistory::kCapacity)));
    seenTotal = total;
}

void LogViewer::Update() {
    // Runs even while the debug view is off, so the reading position keeps up with new entries.
    FollowNewEntries();
    if (!DebugView::Enabled()) {
        dragging = false;
        return;
    }
    if (Input::GetKeyDown(KeyCode::PageUp))
        ScrollBy(std::max(1, visibleLines / 2));
    if (Input::GetKeyDown(KeyCode::PageDown))
        ScrollBy(-std::max(1, visibleLines / 2));
    if (Input::TouchCount() == 0) {
        dragging = false;
        return;
    }
    const Touch touch = Input::GetTouch(0);
    const float x = touch.position.x;
    // Touches count y up from the bottom while the stored panel rectangle counts down: on a 1000
    // pixel screen, touch y 900 becomes 100.
    const float y = static_cast<float>(Screen::Height()) - touch.position.y;
    if (touch.phase == TouchPhase::Began) {
        // Only a touch that begins on the panel can scroll it, though the drag may then leave the
        // panel.
        dragging = x >= panelLeft && x <= panelRight && y >= panelTop && y <= panelBottom;
        dragPixels = 0;
    } else if (dragging && touch.phase == TouchPhase::Moved) {
        // A finger moving down (screen y falling) pulls older lines into view from the top.
        dragPixels -= touch.deltaPosition.y;
        // Truncation leaves the remainder for later moves: 60 pixels at a line height of 24 scroll
        // 2 entries and keep 12. The line height is at least 1, so the division is well defined.
        const int lines = static_cast<int>(dragPixels / lineHeight);
        if (lines != 0) {
            ScrollBy(lines);
            dragPixels -= static_cast<float>(lines) * lineHeight;
        }
    } else if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
        dragging = false;
    }
}

void LogViewer::OnDebugOverlay() {
    if (!DebugOverlay::Open())
        return;
    FollowNewEntries();
    const float text = ImGui::GetTextLineHeightWithSpacing();
    lineHeight = std::max(1.0f, text);
    const float width = std::min(ImGui::GetIO().DisplaySize.x - 48.0f, kPanelWidthInLines * text);
    const std::uint64_t total = LogHistory::Total();
    ImGui::Separator();
    if (scrollBack > 0)
        ImGui::Text("log of warnings and errors (%llu), %d newer below", static_cast<unsigned long long>(total),
                    scrollBack);
    else
        ImGui::Text("log of warnings and errors (%llu)", static_cast<unsigned long long>(total));
    // The factor 1.6 leaves room for some wrapped entries. ImGui input is off for the panel
    // because Update does the scrolling.
    ImGui::BeginChild("log viewer", ImVec2(width, text * static_cast<float>(visibleLines) * 1.6f), true,
                      ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoInputs);
    ImGui::PushTextWrapPos(0.0f);
    int first = 0;
    int count = 0;
    VisibleRange(first, count);
    if (count == 0)
        ImGui::TextDisabled("no warnings or errors");
    for (int i = first; i < first + count; ++i) {
        const LogRecord& r = LogHistory::At(static_cast<std::size_t>(i));
        const ImVec4 color =
            r.level == LogLevel::Error ? ImVec4(1.0f, 0.45f, 0.4f, 1.0f) : ImVec4(1.0f, 0.85f, 0.35f, 1.0f);
        ImGui::PushStyleColor(ImGuiCol_Text, color);
        if (r.context.empty())
            ImGui::TextWrapped("%.2f s (frame %d) %s: %s", r.time, r.frame, LevelLabel(r.level), r.message.c_str());
        else
            ImGui::TextWrapped("%.2f s (frame %d) %s in %s: %s", r.time, r.frame, LevelLabel(r.level),
                               r.context.c_str(), r.message.c_str());
        ImGui::PopStyleColor();
    }
    // Wrapped entries may overflow the panel: it shows the bottom, so the newest shown entry is always whole.
    ImGui::SetScrollHereY(1.0f);
    ImGui::PopTextWrapPos();
    ImGui::EndChild();
    // After EndChild the child window is the last item, so this reads the whole panel's rectangle;
    // any widget added in between would change that.
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 max = ImGui::GetItemRectMax();
    panelLeft = min.x;
    panelTop = min.y;
    panelRight = max.x;
    panelBottom = max.y;
}

}  // namespace engine
