#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {

class Window;
class DeviceInputSource;

/// Runs the game in a window (or an offscreen surface) with the renderer drawing every frame.
///
/// In a window the host clock is the wall clock and frames advance only while the window has the focus:
/// losing it pauses the game (nothing ticks, the clock does not move) and raises the focus-lost callback,
/// where the run saves what must not be lost. Offscreen, the clock advances a fixed 1/60 s per frame, so a
/// screenshot of frame N shows the same moment as frame N of a headless run. A window can have that clock
/// too (`fixedClock`): its frames then depend on the input only, not on how fast they are drawn; it still
/// pauses while the window is away.
class WindowRunner {
public:
    struct Settings {
        bool offscreen = false;
        int width = 720;
        int height = 1280;
        bool fixedClock = false;
    };
    struct Limits {
        /// Stop after this many frames (0: no limit).
        long long frames = 0;
        /// Stop after this much host-clock time in seconds (0: no limit).
        double seconds = 0;
    };

    WindowRunner();
    ~WindowRunner();

    /// Opens the window and starts the renderer; false with a message (for a missing display it says how to
    /// run headless).
    bool Open(const Settings& settings, std::string& outError);
    /// Runs frames until the window closes, the game quits, a limit is reached or `shouldStop` says so.
    /// Returns the number of frames run. F1 toggles the debug view (the renderer reads the key, once a frame).
    /// In the browser each frame runs from the page's frame callback (see MainLoop::Run).
    long long Run(const Limits& limits, const std::function<bool()>& shouldStop = {});
    /// Called when the window loses the focus.
    void SetFocusLost(std::function<void()> callback) { focusLost = std::move(callback); }
    /// The device input of the window (mouse, touch, keys, gamepad).
    DeviceInputSource* Device() { return device.get(); }
    /// The window, while open.
    Window* GetWindow() { return window.get(); }

private:
    std::unique_ptr<Window> window;
    std::unique_ptr<DeviceInputSource> device;
    std::function<void()> focusLost;
    bool fixedClock = false;
    bool pausesWithFocus = false;
};

}  // namespace engine
