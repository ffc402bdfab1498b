#include "engine/app/WindowRunner.h"

#include <chrono>
#include <thread>

#include "engine/app/Application.h"
#include "engine/app/FrameLoop.h"
#include "engine/app/HeadlessRunner.h"
#include "engine/input/Input.h"
#include "engine/input/SdlInputSource.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"

namespace engine {

WindowRunner::WindowRunner() = default;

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
    device = std::make_unique<SdlInputSource>(*window);
    fixedClock = settings.offscreen;
    window->OnFocusLost.Add([this] {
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
    while (!Application::QuitRequested()) {
        window->PollEvents();
        if (window->CloseRequested())
            break;
        if (!fixedClock && (!window->HasFocus() || window->IsMinimized())) {
            // Paused: no frame runs and the game clock stands still until the focus comes back.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            last = Clock::now();
            continue;
        }
        if (limits.frames > 0 && frames >= limits.frames)
            break;
        if (limits.seconds > 0 && elapsed >= limits.seconds)
            break;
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
            break;
    }
    return frames;
}

}  // namespace engine
