/*
 * Writes text lines into the current ImGui window, but only while UiRenderer reports its overlay
 * open; at other times a label call does nothing.
 */
#include "engine/render/DebugOverlay.h"

#include <cstdarg>

#include <imgui.h>

#include "engine/render/UiRenderer.h"

namespace engine {

bool DebugOverlay::Open() {
    return UiRenderer::OverlayOpen();
}

void DebugOverlay::Label(std::string_view text) {
    if (UiRenderer::OverlayOpen())
        ImGui::TextUnformatted(text.data(), text.data() + text.size());
}

void DebugOverlay::Labelf(const char* format, ...) {
    if (!UiRenderer::OverlayOpen())
        return;
    va_list args;
    va_start(args, format);
    ImGui::TextV(format, args);
    va_end(args);
}

}  // namespace engine
