/*
 * Owns the window, renderer and input device for a windowed or offscreen run. Open builds them in
 * order of dependence and must succeed before Run, which polls the window, decides whether to stop
 * or pause, and otherwise runs and presents one frame per turn.
 */
#include "engine/app/WindowRunner.h"

#include <chrono>

#include "engine/app/Application.h"
#include "engine/app/FrameLoop.h"
#include "engine/app/HeadlessRunner.h"
#include "engine/input/DeviceInputSource.h"
#include "engine/input/Input.h"
#include "engine/platform/MainLoop.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"

namespace engine {

WindowRunner::WindowRunner() = default;

// Takes things down in reverse order: the renderer and the input device were both set up on the
// window, so the window goes last.
WindowRunner::~WindowRunner() {
    if (Renderer::IsActive())
        Renderer::Shutdown();
    device.reset();
    window.reset();
}

bool WindowRunner::Open(const Settings& settings, std::string& outError) {
    Window::Settings ws;
    ws.offscreen = settings.offscreen;
    ws.width = settings.width;
    ws.height = settings.height;
    window = Window::Create(ws, outError);
    if (!window)
        return false;
    if (!Renderer::Initialise(*window, outError)) {
        window.reset();
        return false;
    }
    device = DeviceInputSource::Create(*window);
    // Offscreen runs use the fixed step and never pause for focus, whatever the settings say.
    fixedClock = settings.offscreen || settings.fixedClock;
    pausesWithFocus = !settings.offscreen;
    window->OnFocusLost.Add([this] {
        Application::NotifyFocusLost();
        if (focusLost)
            focusLost();
    });
    Application::SetHasWindow(!settings.offscreen);
    return true;
}

long long WindowRunner::Run(const Limits& limits, const std::function<bool()>& shouldStop) {
    using Clock = std::chrono::steady_clock;
    long long frames = 0;
    double elapsed = 0;
    Clock::time_point last = Clock::now();
    MainLoop::Run([&]() -> MainLoop::Turn {
        if (Application::QuitRequested())
            return MainLoop::Turn::Stop;
        // Events are polled even while paused; otherwise the return of focus or a close request
        // would go unnoticed.
        window->PollEvents();
        if (window->CloseRequested())
            return MainLoop::Turn::Stop;
        if (pausesWithFocus && (!window->HasFocus() || window->IsMinimized())) {
            // Paused: no frame runs and the game clock stands still until the focus comes back.
            last = Clock::now();
            return MainLoop::Turn::Idle;
        }
        if (limits.frames > 0 && frames >= limits.frames)
            return MainLoop::Turn::Stop;
        // `elapsed` sums the deltas of the frames run, so paused time does not count towards the
        // limit.
        if (limits.seconds > 0 && elapsed >= limits.seconds)
            return MainLoop::Turn::Stop;
        double delta = HeadlessRunner::kFrameSeconds;
        if (!fixedClock) {
            Clock::time_point now = Clock::now();
            delta = std::chrono::duration<double>(now - last).count();
            last = now;
        }
        FrameLoop::RunFrame(delta);
        elapsed += delta;
        ++frames;
        window->SwapBuffers();
        if (shouldStop && shouldStop())
            return MainLoop::Turn::Stop;
        return MainLoop::Turn::Ran;
    });
    return frames;
}

}  // namespace engine
