#pragma once

#include <functional>
#include <string>

namespace engine {

class Window;

/// Draws each frame into a window (or an offscreen surface) with OpenGL 3.3: every camera's 3D scene first
/// (depth-tested, lit by the directional light and the ambient colour, multisampled when the window has
/// samples), then everything drawn with Draw2D during the frame, then the debug overlay; then screenshots
/// that are due. Without Initialise nothing is drawn and rendering costs nothing (plain headless runs).
///
/// The drawing runs in the frame loop's render phase: the 3D pass at kSceneOrder, the 2D layer at
/// kOverlayOrder; whatever else draws 2D in that phase (the UI) registers between the two.
class Renderer {
public:
    /// Called once a screenshot was written or has failed; `error` says why it failed.
    using ScreenshotDone = std::function<void(bool ok, const std::string& error)>;

    /// Starts drawing into `window`'s GL context (which must be current). False with a message when the
    /// context lacks OpenGL 3.3 or a shader does not compile. Registers the render phase once per process.
    static bool Initialise(Window& window, std::string& outError);
    /// Stops drawing and frees the device objects (before the window goes).
    static void Shutdown();
    /// True between Initialise and Shutdown.
    static bool IsActive();

    /// Writes the frame whose frame counter is `frame` (or the next frame drawn, when that one has passed)
    /// to a PNG file at `path`. A path whose folder does not exist or cannot be written is reported at once
    /// and returns false; a failure while writing is reported when it happens. Either way `done` is told.
    static bool RequestScreenshot(const std::string& path, int frame, ScreenshotDone done = {});
    /// Screenshots requested and not yet written.
    static int PendingScreenshots();
    /// Frames before `frame` still run every phase but draw nothing: no 3D pass, no 2D layer (Draw2D reports
    /// that nothing draws, as in a headless run), so a run that only keeps a screenshot of frame N pays for
    /// drawing frame N alone. 0 (the default) draws every frame. Nothing the frames compute depends on whether
    /// they were drawn, so frame N's picture is the same either way.
    static void SetDrawFrom(int frame);
    /// Frames drawn (their 3D pass run) since the process started.
    static long long FramesDrawn();

    /// Draw calls and triangles of the last frame's 3D pass.
    static int LastDrawCalls();
    static int LastTriangles();
    /// The GL context's version and renderer, for logs.
    static std::string DeviceDescription();

    /// Render-phase order of the 3D pass.
    static constexpr int kSceneOrder = -1000;
    /// Render-phase order of the 2D layer, the debug overlay and screenshots.
    static constexpr int kOverlayOrder = 1000;

    /// Runs the 3D pass now (what the render phase calls at kSceneOrder).
    static void DrawScene();
    /// Draws the 2D layer and takes due screenshots now (what the render phase calls at kOverlayOrder).
    static void DrawOverlay();
};

}  // namespace engine
