/*
 * Ties the 3D pass, the 2D layer, the debug view and screenshots into the frame loop. Initialise
 * builds the device objects and registers two render-phase callbacks: DrawScene gathers debug
 * lines and draws the 3D scene, then DrawOverlay draws the 2D layer over it, reads back due
 * screenshots and opens the next frame's layer. All of them share one static state, and both
 * callbacks do nothing while it is inactive. Whether a frame is drawn at all is decided in one
 * place, from the first frame to draw and the pending screenshots.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/DebugDrawBuffer.h"
#include "engine/render/DebugView.h"
#include "engine/render/GlDevice.h"
#include "engine/render/GpuResources.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/ScreenshotFile.h"
#include "engine/render/UiRenderer.h"
#include "engine/scene/SceneRuntime.h"
#include "engine/scene/Systems.h"
#include "engine/scene/Time.h"

#include "engine/physics/Collider.h"

namespace engine {
namespace {

// A screenshot waiting for its frame. It leaves the list when it is taken or when rendering shuts
// down, and its callback, if set, is told the outcome then.
struct PendingShot {
    std::string path;
    int frame;
    Renderer::ScreenshotDone done;
};

struct RendererState {
    // Not owned: the window must stay alive until Shutdown clears this.
    Window* window = nullptr;
    bool active = false;
    // Stays true after Shutdown, so that a second Initialise does not add the render callbacks
    // again.
    bool registered = false;
    std::unique_ptr<GpuResources> gpu;
    std::unique_ptr<SceneRenderer> scene;
    std::unique_ptr<UiRenderer> ui;
    std::vector<PendingShot> shots;
    // Readback buffer kept between screenshots to reuse its memory.
    std::vector<std::uint8_t> pixels;
    int drawFrom = 0;
    long long framesDrawn = 0;
};

RendererState& State() {
    static RendererState state;
    return state;
}

// A frame is drawn from the first frame asked for on, and whenever a screenshot is due.
bool Drawn(int frame) {
    const RendererState& s = State();
    if (frame >= s.drawFrom)
        return true;
    // With drawing from frame 100 and a screenshot due at 40, frames 0 to 39 are skipped, 40 is
    // drawn, and 41 is skipped again once the request has been removed.
    for (const PendingShot& shot : s.shots) {
        if (shot.frame <= frame)
            return true;
    }
    return false;
}

// Adds the outline of each active collider to the debug buffer, triggers in yellow and others in
// green. It must run before the scene is drawn, as DrawScene clears the buffer right after that.
void DrawColliders() {
    SceneRuntime::Get().ForEachActiveComponent([](Component* c) {
        auto* collider = dynamic_cast<Collider*>(c);
        if (collider == nullptr || !collider->IsActiveAndEnabled())
            return true;
        const ColliderShape s = collider->WorldShape();
        DebugDrawBuffer& b = DebugDrawBuffer::Get();
        const Color color = collider->isTrigger ? Color(1.0f, 0.85f, 0.2f, 1.0f) : Color(0.3f, 1.0f, 0.45f, 1.0f);
        const Vector3 x = s.rotation * Vector3::Right();
        const Vector3 y = s.rotation * Vector3::Up();
        const Vector3 z = s.rotation * Vector3::Forward();
        switch (s.kind) {
            case ColliderShape::Kind::Box:
                b.AddBox(s.center, s.rotation, s.halfExtents, color);
                break;
            case ColliderShape::Kind::Sphere:
                b.AddCircle(s.center, x, y, s.radius, color);
                b.AddCircle(s.center, y, z, s.radius, color);
                b.AddCircle(s.center, z, x, s.radius, color);
                break;
            case ColliderShape::Kind::Capsule: {
                Vector3 ends[2];
                s.CapsuleEnds(ends[0], ends[1]);
                const Vector3 axes[3] = {x, y, z};
                // The other two axes follow cyclically: for a capsule along y (axis 1), u is z and
                // v is x.
                const Vector3 u = axes[(s.axis + 1) % 3];
                const Vector3 v = axes[(s.axis + 2) % 3];
                const Vector3 along = axes[s.axis];
                // Each end gets three full circles, one around the capsule and two along it, and
                // four straight lines then join the ends.
                for (const Vector3& e : ends) {
                    b.AddCircle(e, u, v, s.radius, color);
                    b.AddCircle(e, u, along, s.radius, color);
                    b.AddCircle(e, v, along, s.radius, color);
                }
                for (const Vector3& side : {u, -u, v, -v})
                    b.AddLine(ends[0] + side * s.radius, ends[1] + side * s.radius, color);
                break;
            }
        }
        return true;
    });
}

// Reads the finished picture back from the back buffer, so it has to run after the 2D layer is
// drawn and before the buffers are swapped, which leaves the back buffer undefined.
void TakeDueScreenshots() {
    RendererState& s = State();
    if (s.shots.empty())
        return;
    const int frame = Time::FrameCount();
    for (std::size_t i = 0; i < s.shots.size();) {
        if (s.shots[i].frame > frame) {
            ++i;
            continue;
        }
        // The request is taken out of the list before its callback runs, so the callback may ask
        // for another screenshot; one that is already due is handled in this same loop. The index
        // stays put because erasing moves the next entry into its place.
        PendingShot shot = std::move(s.shots[i]);
        s.shots.erase(s.shots.begin() + static_cast<std::ptrdiff_t>(i));
        const int w = s.window->DrawableWidth();
        const int h = s.window->DrawableHeight();
        s.pixels.resize(static_cast<std::size_t>(w) * h * 4);
        // Rows must be packed without padding to fit the w * h * 4 bytes reserved; an alignment of
        // 8 left set elsewhere would pad rows of odd width.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, s.pixels.data());
        for (std::size_t p = 3; p < s.pixels.size(); p += 4)
            s.pixels[p] = 255;  // what the player sees is opaque, whatever blending left in alpha
        std::string error;
        const bool ok = ScreenshotFile::WritePng(shot.path, w, h, s.pixels, error);
        if (ok)
            Log::Info("screenshot of frame " + std::to_string(frame) + " written to " + shot.path);
        else
            Log::Error(error);
        if (shot.done)
            shot.done(ok, error);
    }
}

}  // namespace

// Calling this while active first shuts the old renderer down, which fails its pending
// screenshots. If the new one then cannot start, nothing is active.
bool Renderer::Initialise(Window& window, std::string& outError) {
    RendererState& s = State();
    if (s.active)
        Shutdown();
    if (!GlDevice::CheckVersion(outError))
        return false;
    auto gpu = std::make_unique<GpuResources>();
    auto scene = std::make_unique<SceneRenderer>();
    auto ui = std::make_unique<UiRenderer>();
    // The new objects stay in locals until both have started, so a failure leaves the shared state
    // inactive. When the scene renderer fails, the 2D renderer's Shutdown still runs although its
    // Init never did.
    if (!scene->Init(outError) || !ui->Init(outError)) {
        scene->Shutdown();
        ui->Shutdown();
        return false;
    }
    s.window = &window;
    s.gpu = std::move(gpu);
    s.scene = std::move(scene);
    s.ui = std::move(ui);
    s.active = true;
    // A new renderer draws every frame until told otherwise: a run before it in the same process that kept only
    // its screenshot frame left "draw from" far ahead, and this one's first 2D layer stayed open undrawn.
    s.drawFrom = 0;
    if (!s.registered) {
        s.registered = true;
        Systems::Register(SystemPhase::Render, kSceneOrder, [] { Renderer::DrawScene(); });
        Systems::Register(SystemPhase::Render, kOverlayOrder, [] { Renderer::DrawOverlay(); });
    }
    Input::Install();
    Screen::SetSize(window.DrawableWidth(), window.DrawableHeight());
    Screen::SetDpi(window.Dpi());
    DebugDrawBuffer::Get().Clear();
    DebugDrawBuffer::Get().active = DebugView::Enabled();
    // Opens the first 2D layer here, because DrawOverlay only opens the one for the following
    // frame. No frame time exists yet, so a sixtieth of a second stands in.
    s.ui->BeginFrame(window.DrawableWidth(), window.DrawableHeight(), 1.0f / 60.0f);
    return true;
}

// Does nothing when already inactive. Screenshots still waiting are reported as failed so that no
// caller waits for ever, and the GL context must still be current while the device objects are
// released.
void Renderer::Shutdown() {
    RendererState& s = State();
    if (!s.active)
        return;
    for (PendingShot& shot : s.shots) {
        const std::string error = "the screenshot " + shot.path + " was not taken: rendering stopped before frame " +
                                  std::to_string(shot.frame);
        Log::Error(error);
        if (shot.done)
            shot.done(false, error);
    }
    s.shots.clear();
    s.ui->Shutdown();
    s.scene->Shutdown();
    s.gpu->Release();
    s.ui.reset();
    s.scene.reset();
    s.gpu.reset();
    s.window = nullptr;
    s.active = false;
    DebugDrawBuffer::Get().Clear();
    DebugDrawBuffer::Get().active = false;
}

bool Renderer::IsActive() {
    return State().active;
}

// An unwritable path is reported ahead of a missing renderer. On failure the callback runs before
// this returns, so it must not rely on anything the caller sets up afterwards.
bool Renderer::RequestScreenshot(const std::string& path, int frame, ScreenshotDone done) {
    std::string problem = ScreenshotFile::CheckWritable(path);
    if (problem.empty() && !State().active)
        problem = "nothing renders (the run has no window or offscreen surface)";
    if (!problem.empty()) {
        const std::string error = "cannot write the screenshot " + path + ": " + problem;
        Log::Error(error);
        if (done)
            done(false, error);
        return false;
    }
    State().shots.push_back({path, frame, std::move(done)});
    return true;
}

void Renderer::SetDrawFrom(int frame) {
    RendererState& s = State();
    // Negative frames count as 0, which draws every frame.
    s.drawFrom = std::max(frame, 0);
    // The 2D layer of the frame under way was opened when the last one ended; one that is not drawn is dropped.
    if (s.active && !Drawn(Time::FrameCount() + 1))
        s.ui->DiscardFrame();
}

long long Renderer::FramesDrawn() {
    return State().framesDrawn;
}

int Renderer::PendingScreenshots() {
    return static_cast<int>(State().shots.size());
}

// Gives 0 before Initialise and after Shutdown, when there is no scene renderer.
int Renderer::LastDrawCalls() {
    return State().scene ? State().scene->LastDrawCalls() : 0;
}

int Renderer::LastTriangles() {
    return State().scene ? State().scene->LastTriangles() : 0;
}

std::string Renderer::DeviceDescription() {
    return State().active ? GlDevice::Describe() : std::string("no renderer");
}

void Renderer::DrawScene() {
    RendererState& s = State();
    if (!s.active)
        return;
    // The key and the window size are handled before the check for skipped frames, so both stay
    // current while nothing is drawn.
    if (Input::GetKeyDown(KeyCode::F1))
        DebugView::Toggle();
    const int w = s.window->DrawableWidth();
    const int h = s.window->DrawableHeight();
    Screen::SetSize(w, h);
    const bool debug = DebugView::Enabled();
    DebugDrawBuffer& buffer = DebugDrawBuffer::Get();
    buffer.active = debug;
    if (!Drawn(Time::FrameCount())) {
        // Lines gathered during a skipped frame are dropped, or they would pile up and all show in
        // the next drawn one.
        buffer.Clear();
        return;
    }
    if (debug) {
        // Every object counts as selected in the debug view: drawers meant for "only when selected" show.
        SceneRuntime::Get().RunHook(HookPhase::DebugDraw);
        SceneRuntime::Get().RunHook(HookPhase::DebugDrawSelected);
        DrawColliders();
        DebugView::RunDrawers();
    }
    // Comes after the hooks, colliders and drawers, so that their lines appear in this same frame.
    s.scene->DrawFrame(*s.gpu, w, h, debug);
    ++s.framesDrawn;
    // What is drawn from here on (later in this render phase, or in the next frame's hooks) shows next frame.
    buffer.Clear();
}

void Renderer::DrawOverlay() {
    RendererState& s = State();
    if (!s.active)
        return;
    const bool debug = DebugView::Enabled();
    if (Drawn(Time::FrameCount())) {
        // The counts come from the 3D pass that DrawScene ran earlier in this frame, which is why
        // the scene order must stay below the overlay order.
        s.ui->EndFrameAndDraw(*s.gpu, debug, s.scene->LastDrawCalls(), s.scene->LastTriangles());
        TakeDueScreenshots();
    }
    DebugDrawBuffer::Get().active = debug;
    // Runs on skipped frames too, so the collection of device resources does not wait for the next
    // drawn frame.
    s.gpu->Collect();
    // The next frame's 2D layer opens only when that frame is drawn.
    if (Drawn(Time::FrameCount() + 1))
        s.ui->BeginFrame(s.window->DrawableWidth(), s.window->DrawableHeight(), Time::UnscaledDeltaTime());
}

}  // namespace engine
