/*
 * Collects 2D drawing in an ImGui frame and renders it with OpenGL over the current framebuffer.
 * BeginFrame() opens the frame and publishes it in a shared state, through which the static calls
 * find the draw list, the height and the clip depth. EndFrameAndDraw() adds the optional overlay,
 * closes the frame and passes ImGui's draw data to Draw(); DiscardFrame() closes it with no
 * drawing. Init() must succeed before the first frame. Textures travel through ImGui as ids
 * holding an object handle, which Draw() resolves at the last moment.
 */
#include "engine/render/UiRenderer.h"

#include <algorithm>
#include <cstdint>
#include <type_traits>

#include "engine/assets/Texture.h"
#include "engine/input/Screen.h"
#include "engine/render/GpuResources.h"
#include "engine/render/UiFonts.h"
#include "engine/scene/SceneRuntime.h"
#include "engine/scene/Time.h"

namespace engine {
namespace {

// Shared by all renderers, because the static calls have no instance to ask. The open pointer also
// tells a renderer whether the open frame is its own, so ending a frame twice does nothing.
struct UiState {
    UiRenderer* open = nullptr;  // the renderer whose frame is open
    float height = 0.0f;
    bool overlay = false;
    int clipDepth = 0;
};

UiState& State() {
    static UiState state;
    return state;
}

const char* const kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)";

const char* const kFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 outColor;
void main() {
    outColor = vColor * texture(uTexture, vUv);
}
)";

// Marks the font atlas, which has no object handle. A texture's id would equal it only if slot and
// generation both had all 32 bits set.
constexpr std::uint64_t kFontId = ~static_cast<std::uint64_t>(0);

// A texture id carries a whole object handle (slot and generation). ImGui's id is a pointer on the desktop
// and a 64-bit number in the browser build, whose 32-bit pointers could not hold both halves.
// (Templates, so that only the branch for the id type at hand is compiled.)
template <class Id = ImTextureID>
Id ToTextureId(std::uint64_t bits) {
    if constexpr (std::is_pointer_v<Id>)
        return reinterpret_cast<Id>(static_cast<std::uintptr_t>(bits));
    else
        return static_cast<Id>(bits);
}

template <class Id = ImTextureID>
std::uint64_t FromTextureId(Id id) {
    if constexpr (std::is_pointer_v<Id>)
        return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(id));
    else
        return static_cast<std::uint64_t>(id);
}

// The overlay panel's text size in pixels at 96 dpi.
constexpr float kOverlayTextPixels = 18.0f;

}  // namespace

ImTextureID UiRenderer::FontTextureId() {
    return ToTextureId(kFontId);
}

// The generation goes in the upper 32 bits and the slot in the lower: generation 3 and slot 7 give
// 0x0000000300000007. Draw() takes the id apart the same way, so the two must change together.
ImTextureID UiRenderer::TextureId(const Texture& texture) {
    const ObjectHandle h = texture.Handle();
    return ToTextureId((static_cast<std::uint64_t>(h.generation) << 32) | h.slot);
}

ImDrawList* UiRenderer::DrawList() {
    return State().open != nullptr ? ImGui::GetBackgroundDrawList() : nullptr;
}

float UiRenderer::FrameHeight() {
    return State().height;
}

bool UiRenderer::OverlayOpen() {
    return State().overlay;
}

// Hands out a reference so the code that pushes and pops clips can keep the count. The count must
// match the draw list's own stack, since the end of the frame pops exactly this many.
int& UiRenderer::ClipDepth() {
    return State().clipDepth;
}

bool UiRenderer::Init(std::string& outError) {
    // Compiled before anything else is created, so a failure returns with no buffers or context to
    // undo.
    program = GlDevice::CompileProgram("2D", kVertex, kFragment, outError);
    if (program == 0)
        return false;
    projection = glGetUniformLocation(program, "uProjection");
    sampler = glGetUniformLocation(program, "uTexture");
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glGenBuffers(1, &ibo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    // The vertex array object records this binding, so it must be bound first and still be bound
    // here.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    const GLsizei stride = sizeof(ImDrawVert);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ImDrawVert, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ImDrawVert, uv)));
    glEnableVertexAttribArray(2);
    // ImGui packs a colour into four bytes. GL_TRUE normalises them, so 255 reaches the shader as
    // 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(ImDrawVert, col)));
    glBindVertexArray(0);

    UiFonts& fonts = UiFonts::Get();
    // A context given a shared atlas does not own it, so destroying the context leaves the atlas
    // to UiFonts.
    context = ImGui::CreateContext(&fonts.Atlas());
    ImGui::SetCurrentContext(context);
    ImGuiIO& io = ImGui::GetIO();
    // Null file names keep ImGui from writing its settings and log files.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.BackendRendererName = "dodgeball";
    // With 16-bit indices a draw can address 65536 vertices. This flag lets ImGui pass larger
    // lists as draws with a vertex offset, which needs base-vertex support; without the flag the
    // offsets stay 0.
    if (GlDevice::HasBaseVertex())
        io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
    ImGui::StyleColorsDark();
    ImGui::GetStyle().WindowRounding = 6.0f;
    UploadFont();
    return true;
}

void UiRenderer::Shutdown() {
    // An open frame is ended before its context goes, and the shared pointer is cleared so that
    // DrawList() returns null from then on.
    if (State().open == this) {
        ImGui::EndFrame();
        State().open = nullptr;
    }
    if (context != nullptr)
        ImGui::DestroyContext(context);
    context = nullptr;
    glDeleteProgram(program);
    glDeleteVertexArrays(1, &vao);
    glDeleteBuffers(1, &vbo);
    glDeleteBuffers(1, &ibo);
    glDeleteTextures(1, &fontTexture);
    // GL ignores deletion of the name 0, so the zeroed names make a repeated Shutdown() harmless.
    // A zero fontTexture also makes UploadFont() create a new texture after another Init().
    program = vao = vbo = ibo = fontTexture = 0;
    fontGeneration = 0;
}

void UiRenderer::UploadFont() {
    UiFonts& fonts = UiFonts::Get();
    ImFontAtlas& atlas = fonts.Atlas();
    unsigned char* pixels = nullptr;
    int w = 0;
    int h = 0;
    // The result is one coverage byte per pixel in memory the atlas owns, so it is not freed here.
    atlas.GetTexDataAsAlpha8(&pixels, &w, &h);
    if (fontTexture == 0)
        glGenTextures(1, &fontTexture);
    glBindTexture(GL_TEXTURE_2D, fontTexture);
    GlDevice::UploadCoverage(w, h, pixels);
    // Text is drawn at many sizes from one baked size; mipmaps keep small text smooth instead of grainy.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // A rebuilt atlas is a new object with no id and new fonts, so the id, the context's atlas and
    // its default font are all set again, not just the pixels.
    atlas.SetTexID(FontTextureId());
    ImGuiIO& io = ImGui::GetIO();
    io.Fonts = &atlas;
    io.FontDefault = fonts.Font(FontStyle::Regular);
    fontGeneration = fonts.Generation();
}

void UiRenderer::BeginFrame(int width, int height, float deltaSeconds) {
    ImGui::SetCurrentContext(context);
    // Must come before NewFrame(), which takes its font from the context's current atlas.
    if (UiFonts::Get().Generation() != fontGeneration)
        UploadFont();
    ImGuiIO& io = ImGui::GetIO();
    // A minimised window can report size 0. The lower bound of 1 keeps the divisions in Draw()'s
    // projection finite.
    io.DisplaySize = ImVec2(static_cast<float>(std::max(1, width)), static_cast<float>(std::max(1, height)));
    // ImGui asserts that the time step is positive, so a paused or repeated clock reading still
    // passes 0.0001 s.
    io.DeltaTime = std::max(deltaSeconds, 1e-4f);
    // The factor turns the baked size into the overlay's size: 18 / 48 = 0.375 at 96 dpi and 0.75
    // at 192 dpi. Below 96 dpi the text does not shrink further.
    io.FontGlobalScale = kOverlayTextPixels * std::max(1.0f, Screen::Dpi() / 96.0f) / UiFonts::kBakedSize;
    ImGui::NewFrame();
    State().open = this;
    State().height = io.DisplaySize.y;
    State().clipDepth = 0;
}

// Does nothing unless this renderer's frame is open, so a call without a matching BeginFrame() is
// ignored.
void UiRenderer::EndFrameAndDraw(GpuResources& gpu, bool debugOverlay, int drawCalls, int triangles) {
    if (State().open != this)
        return;
    ImDrawList* list = ImGui::GetBackgroundDrawList();
    // Clips the UI forgot to pop end with the frame, so the next frame starts unclipped.
    for (; State().clipDepth > 0; --State().clipDepth)
        list->PopClipRect();
    if (debugOverlay) {
        ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_Always);
        ImGui::SetNextWindowBgAlpha(0.6f);
        const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                                       ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_NoSavedSettings |
                                       ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav;
        ImGui::Begin("debug view", nullptr, flags);
        ImGui::Text("debug view (F1)  frame %d  %.1f ms", Time::FrameCount(), Time::UnscaledDeltaTime() * 1000.0f);
        ImGui::Text("%d draw calls, %d triangles", drawCalls, triangles);
        ImGui::Separator();
        // The flag is raised just for the hooks, while the overlay window is current, so what they
        // print through ImGui lands in that window. It must drop again before End().
        State().overlay = true;
        SceneRuntime::Get().RunHook(HookPhase::DebugOverlay);
        State().overlay = false;
        ImGui::End();
    }
    ImGui::Render();
    // Render() has closed the frame, so DrawList() must return null before drawing starts: a late
    // addition would have no effect.
    State().open = nullptr;
    Draw(gpu, ImGui::GetDrawData());
}

void UiRenderer::DiscardFrame() {
    if (State().open != this)
        return;
    // The clips are popped here too, because ImGui expects balanced stacks when a frame ends.
    // EndFrame() without Render() produces no draw data.
    ImDrawList* list = ImGui::GetBackgroundDrawList();
    for (; State().clipDepth > 0; --State().clipDepth)
        list->PopClipRect();
    ImGui::EndFrame();
    State().open = nullptr;
}

void UiRenderer::Draw(GpuResources& gpu, ImDrawData* data) {
    const int fbWidth = static_cast<int>(data->DisplaySize.x);
    const int fbHeight = static_cast<int>(data->DisplaySize.y);
    // Leaves before any GL state is changed, so there is nothing to restore.
    if (fbWidth <= 0 || fbHeight <= 0 || data->CmdListsCount == 0)
        return;
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // Alpha has its own factors so that an opaque target stays opaque: a source alpha of 0.5 over
    // 1 gives 0.5 + 0.5 = 1. With the colour factors it would be 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_SCISSOR_TEST);
    glViewport(0, 0, fbWidth, fbHeight);

    // Pixels with y down, as ImGui lays them out.
    const float l = data->DisplayPos.x;
    const float r = l + data->DisplaySize.x;
    const float t = data->DisplayPos.y;
    const float b = t + data->DisplaySize.y;
    // Column-major, mapping the display rectangle to clip space. For 800 x 600 at origin 0, x =
    // 800 gives 2 - 1 = 1, y = 0 gives 1 (the top) and y = 600 gives -2 + 1 = -1.
    const float ortho[16] = {2.0f / (r - l),    0, 0, 0, 0, 2.0f / (t - b), 0, 0, 0, 0, -1, 0, (r + l) / (l - r),
                             (t + b) / (b - t), 0, 1};
    glUseProgram(program);
    glUniformMatrix4fv(projection, 1, GL_FALSE, ortho);
    glUniform1i(sampler, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);

    for (int n = 0; n < data->CmdListsCount; ++n) {
        const ImDrawList* cmds = data->CmdLists[n];
        // The buffers are refilled for each list, so a list's draws must be issued before the next
        // list is uploaded.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(cmds->VtxBuffer.Size * sizeof(ImDrawVert)),
                     cmds->VtxBuffer.Data, GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(cmds->IdxBuffer.Size * sizeof(ImDrawIdx)),
                     cmds->IdxBuffer.Data, GL_STREAM_DRAW);
        for (int c = 0; c < cmds->CmdBuffer.Size; ++c) {
            const ImDrawCmd& cmd = cmds->CmdBuffer[c];
            if (cmd.UserCallback != nullptr || cmd.ElemCount == 0)
                continue;
            // Clip rectangles are in ImGui's display coordinates. They are moved to the
            // framebuffer's origin and cut to its bounds, since glScissor rejects a negative width
            // or height; an empty result is skipped.
            const float x1 = std::max(cmd.ClipRect.x - l, 0.0f);
            const float y1 = std::max(cmd.ClipRect.y - t, 0.0f);
            const float x2 = std::min(cmd.ClipRect.z - l, static_cast<float>(fbWidth));
            const float y2 = std::min(cmd.ClipRect.w - t, static_cast<float>(fbHeight));
            if (x2 <= x1 || y2 <= y1)
                continue;
            // GL measures the scissor box from the bottom edge. In a framebuffer 600 high, a clip
            // from y = 100 to 150 becomes a box starting at 600 - 150 = 450 with height 50.
            glScissor(static_cast<GLint>(x1), static_cast<GLint>(static_cast<float>(fbHeight) - y2),
                      static_cast<GLsizei>(x2 - x1), static_cast<GLsizei>(y2 - y1));
            const std::uint64_t id = FromTextureId(cmd.GetTexID());
            GLuint texture = fontTexture;
            if (id != kFontId) {
                const ObjectHandle handle{static_cast<std::uint32_t>(id & 0xffffffffu),
                                          static_cast<std::uint32_t>(id >> 32)};
                // The cast turns both a null result and an object of another type into null, so
                // one test covers them.
                const auto* image = dynamic_cast<const Texture*>(Object::Resolve(handle));
                if (image == nullptr)
                    continue;  // destroyed since it was drawn: skip rather than show garbage
                int hint = -1;
                texture = gpu.Texture(*image, hint);
            }
            glBindTexture(GL_TEXTURE_2D, texture);
            GlDevice::DrawIndexed(
                static_cast<GLsizei>(cmd.ElemCount), sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                reinterpret_cast<const void*>(cmd.IdxOffset * sizeof(ImDrawIdx)), static_cast<GLint>(cmd.VtxOffset));
        }
    }
    // Scissoring and the depth mask also affect glClear: left as they are, the next clear would
    // touch just the last clip box and would not reset depth.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

}  // namespace engine
