#pragma once

// Private to engine/render: the 2D layer drawn over the scene, on Dear ImGui's draw lists and font atlas.

#include <cstdint>
#include <string>

#include <imgui.h>

#include "engine/render/GlDevice.h"

namespace engine {

class GpuResources;

/// Owns the ImGui context. A frame stays open from the end of one render to the end of the next, so
/// whatever draws 2D during the frame (the UI, in any order within the render phase) lands in it.
class UiRenderer {
public:
    /// Makes the context and the device objects; false with a message on failure.
    bool Init(std::string& outError);
    /// Frees everything.
    void Shutdown();
    /// Opens the next frame for a drawable of `width` x `height` pixels.
    void BeginFrame(int width, int height, float deltaSeconds);
    /// Closes the frame (with the debug overlay when asked) and draws it over the current framebuffer.
    void EndFrameAndDraw(GpuResources& gpu, bool debugOverlay, int drawCalls, int triangles);
    /// Ends the open frame without drawing it (a frame the renderer skips).
    void DiscardFrame();

    /// The open frame's 2D draw list (under the debug overlay), or null when no frame is open.
    static ImDrawList* DrawList();
    /// The open frame's height in pixels (2D calls flip y with it).
    static float FrameHeight();
    /// True while the debug-overlay hooks run.
    static bool OverlayOpen();
    /// Clip rectangles pushed by Draw2D and not yet popped in the open frame.
    static int& ClipDepth();

    /// The texture id ImGui carries for the font atlas.
    static ImTextureID FontTextureId();
    /// The texture id of an engine texture (its handle, so a destroyed texture is noticed before drawing).
    static ImTextureID TextureId(const class Texture& texture);

private:
    void UploadFont();
    void Draw(GpuResources& gpu, ImDrawData* data);

    ImGuiContext* context = nullptr;
    GLuint program = 0;
    GLint projection = -1;
    GLint sampler = -1;
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ibo = 0;
    GLuint fontTexture = 0;
    std::uint32_t fontGeneration = 0;
};

}  // namespace engine
