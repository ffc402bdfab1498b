#pragma once

// Private to engine/render: the UI font atlas, built on the CPU so text can be measured without a renderer.

#include <cstdint>
#include <memory>
#include <vector>

#include <imgui.h>

#include "engine/render/Draw2D.h"

namespace engine {

/// The four faces of the UI font baked into one ImGui font atlas.
class UiFonts {
public:
    /// The atlas, built on first use (or again after the font folder changed).
    static UiFonts& Get();

    /// The face for a style.
    ImFont* Font(FontStyle style) const { return fonts[static_cast<int>(style)]; }
    /// The shared atlas (ImGui's context uses it too).
    ImFontAtlas& Atlas() { return *atlas; }
    /// Changes whenever the atlas was rebuilt (the renderer uploads the texture again).
    std::uint32_t Generation() const { return generation; }
    /// Makes the next Get() rebuild the atlas.
    static void Invalidate();

    /// The pixel size the faces are rasterised at; other sizes scale from it.
    static constexpr float kBakedSize = 48.0f;

private:
    void Build();

    std::unique_ptr<ImFontAtlas> atlas;
    // Atlases replaced by a rebuild stay alive: a frame in progress may still point into them.
    std::vector<std::unique_ptr<ImFontAtlas>> retired;
    ImFont* fonts[4] = {nullptr, nullptr, nullptr, nullptr};
    std::uint32_t generation = 0;
};

}  // namespace engine
