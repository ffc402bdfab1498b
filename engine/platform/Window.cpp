// The desktop build opens its window through SDL; the browser build draws into the page (BrowserWindow.cpp).
#ifndef __EMSCRIPTEN__

#include "engine/platform/Window.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <SDL2/SDL.h>

namespace engine {
namespace {

// Drivers that show no window on a screen; a null name counts as not headless.
bool DriverIsHeadless(const char* driver) {
    return driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0 ||
                                 std::strcmp(driver, "evdev") == 0);
}

// An empty variable counts as unset. When the user did name a driver, Create accepts even a
// headless one.
bool DriverChosenByUser() {
    const char* env = std::getenv("SDL_VIDEODRIVER");
    return env != nullptr && env[0] != '\0';
}

std::string NoDisplayMessage(const std::string& detail) {
    return "no display is available to open a window" + (detail.empty() ? std::string() : " (" + detail + ")") +
           ". To play without a window run with --headless; add --screenshot FILE@FRAME to render a frame "
           "offscreen.";
}

// SDL reads these attributes when it creates the window and the context, so they must be set
// before both and again before each new attempt.
void SetContextAttributes(int samples) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // Nothing draws with a stencil; without one a software renderer's depth test needs no masking of the
    // stencil bits sharing each depth value.
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 0 ? samples : 0);
}

// The context's renderer string, read through SDL so that this file needs no GL header.
std::string RendererName() {
    using GetStringFunction = const unsigned char* (*)(unsigned int);
    // Needs a current context. If the function or the string is missing, the name stays empty,
    // matches no software renderer below and so counts as hardware.
    const auto getString = reinterpret_cast<GetStringFunction>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned int kGlRenderer = 0x1F01;
    const unsigned char* name = getString != nullptr ? getString(kGlRenderer) : nullptr;
    return name != nullptr ? reinterpret_cast<const char*>(name) : "";
}

bool IsSoftwareRenderer(const std::string& renderer) {
    // Searched for as substrings, since a renderer string usually carries more than the bare name.
    for (const char* cpu : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"}) {
        if (renderer.find(cpu) != std::string::npos)
            return true;
    }
    return false;
}

// A portrait window taller than the desktop would open partly off screen; shrink it, keeping its shape.
void FitToDisplay(int& w, int& h) {
    SDL_Rect usable;
    // When the display's size is unknown the requested size stands.
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0)
        return;
    const int maxW = usable.w * 9 / 10;
    const int maxH = usable.h * 9 / 10;
    if (w <= maxW && h <= maxH)
        return;
    // The tighter side sets the scale for both: 720 x 1280 on a usable area of 1600 x 800 may be
    // at most 1440 x 720, so it is scaled by 0.5625 to 405 x 720.
    const double scale = std::min(static_cast<double>(maxW) / w, static_cast<double>(maxH) / h);
    w = std::max(1, static_cast<int>(w * scale));
    h = std::max(1, static_cast<int>(h * scale));
}

}  // namespace

// Starts SDL video, then makes a window with a current OpenGL context. On failure it returns null
// with the reason in outError, and the video subsystem it started is shut down again.
std::unique_ptr<Window> Window::Create(const Settings& settings, std::string& outError) {
    // Stops SDL from also sending a made-up touch event for each mouse event, which would deliver
    // one click twice.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Override priority beats an SDL_VIDEODRIVER set in the environment. The hint is reset right
    // after the start so that it does not affect a later one.
    if (settings.offscreen)
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    const int initResult = SDL_InitSubSystem(SDL_INIT_VIDEO);
    if (settings.offscreen)
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (initResult != 0) {
        outError = settings.offscreen ? std::string("cannot start SDL's offscreen video driver: ") + SDL_GetError()
                                      : NoDisplayMessage(SDL_GetError());
        return nullptr;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    // Without a display SDL quietly falls back to a driver that shows nothing; a player asking for a window
    // deserves to hear that instead of staring at an invisible one.
    if (!settings.offscreen && !DriverChosenByUser() && DriverIsHeadless(driver)) {
        // No Window exists yet to do this in its destructor, so the successful start is undone by
        // hand.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        outError = NoDisplayMessage("");
        return nullptr;
    }

    // From here on the destructor balances the SDL start, including when a failure below drops the
    // object.
    std::unique_ptr<Window> w(new Window());
    // Also true when the user picked a headless driver through the environment, so the rest treats
    // that run as offscreen too.
    w->offscreen = settings.offscreen || DriverIsHeadless(driver);
    w->videoDriver = driver != nullptr ? driver : "";
    int width = std::max(1, settings.width);
    int height = std::max(1, settings.height);
    if (!w->offscreen)
        FitToDisplay(width, height);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.resizable && !w->offscreen)
        flags |= SDL_WINDOW_RESIZABLE;

    // Multisampling is a wish: drivers that refuse it still get a window, just without it.
    int samples = std::max(0, settings.msaaSamples);
    // Runs at most twice: a first pass with samples can fail or land on a software renderer, and
    // the second, with zero samples, either succeeds or returns the error.
    for (;;) {
        SetContextAttributes(samples);
        w->window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                     height, flags);
        if (w->window != nullptr) {
            w->context = SDL_GL_CreateContext(w->window);
            if (w->context != nullptr) {
                // The renderer's name can only be read from the current context.
                SDL_GL_MakeCurrent(w->window, w->context);
                w->softwareRenderer = IsSoftwareRenderer(RendererName());
                // A CPU renderer shades, tests and resolves every sample itself: at 720 x 1280 four samples
                // more than double the frame. Such a context is made again without them.
                if (samples == 0 || !w->softwareRenderer || settings.multisampleInSoftware)
                    break;
                // The sample count belongs to the window's pixel format, so the window has to be
                // made again along with the context.
                SDL_GL_DeleteContext(static_cast<SDL_GLContext>(w->context));
                w->context = nullptr;
                SDL_DestroyWindow(w->window);
                w->window = nullptr;
                samples = 0;
                continue;
            }
        }
        // Copied before the window is destroyed, as later SDL calls may replace the message.
        const std::string error = SDL_GetError();
        if (w->window != nullptr) {
            SDL_DestroyWindow(w->window);
            w->window = nullptr;
        }
        if (samples == 0) {
            // Built before the reset, because it reads the driver name from the object.
            outError = "cannot create an OpenGL 3.3 core context on the " + w->videoDriver + " video driver: " + error;
            w.reset();
            return nullptr;
        }
        samples = 0;
    }
    SDL_GL_MakeCurrent(w->window, w->context);
    // Applies to the current context. Offscreen there is no display refresh to wait for.
    SDL_GL_SetSwapInterval(settings.vsync && !w->offscreen ? 1 : 0);
    // The driver may grant a different count than requested, so the actual one is read back.
    int gotSamples = 0;
    if (SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &gotSamples) == 0)
        w->msaaSamples = gotSamples;
    float ddpi = 0.0f;
    // The display index is negative on failure, in which case the first display is asked. Without
    // a usable answer dpi keeps its initial value.
    if (SDL_GetDisplayDPI(std::max(0, SDL_GetWindowDisplayIndex(w->window)), &ddpi, nullptr, nullptr) == 0 &&
        ddpi > 0.0f)
        w->dpi = ddpi;
    w->focused = true;
    w->RefreshSize();
    return w;
}

// The context goes before the window it was made for, and the video subsystem last. Both pointers
// may be null when Create gave up halfway.
Window::~Window() {
    if (context != nullptr)
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
    if (window != nullptr)
        SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Window size is in desktop units and drawable size in pixels; they differ on high-DPI displays.
// Both are kept at 1 or more, so a ratio of the sides never divides by zero.
void Window::RefreshSize() {
    SDL_GetWindowSize(window, &width, &height);
    SDL_GL_GetDrawableSize(window, &drawableWidth, &drawableHeight);
    width = std::max(1, width);
    height = std::max(1, height);
    drawableWidth = std::max(1, drawableWidth);
    drawableHeight = std::max(1, drawableHeight);
}

void Window::PollEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        // The window updates its own state first, so listeners already see the new size or focus.
        Handle(event);
        // Goes by index and rereads the size each time, because a listener may add another one
        // during its call, which can move the vector's storage.
        for (std::size_t i = 0; i < listeners.size(); ++i)
            listeners[i]->OnWindowEvent(event);
    }
}

void Window::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            closeRequested = true;
            OnCloseRequested.Invoke();
            return;
        case SDL_APP_WILLENTERBACKGROUND:
            // App and window events share the focus flag, so a loss reported by both invokes
            // OnFocusLost once.
            if (focused) {
                focused = false;
                OnFocusLost.Invoke();
            }
            return;
        case SDL_APP_DIDENTERFOREGROUND:
            if (!focused) {
                focused = true;
                OnFocusGained.Invoke();
            }
            return;
        case SDL_WINDOWEVENT:
            break;
        default:
            return;
    }
    // Ignores events meant for any other window of the process.
    if (event.window.windowID != SDL_GetWindowID(window))
        return;
    switch (event.window.event) {
        // SDL usually follows the closing of the last window with SDL_QUIT, so handlers must cope
        // with being invoked twice.
        case SDL_WINDOWEVENT_CLOSE:
            closeRequested = true;
            OnCloseRequested.Invoke();
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            if (focused) {
                focused = false;
                OnFocusLost.Invoke();
            }
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            if (!focused) {
                focused = true;
                OnFocusGained.Invoke();
            }
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            minimized = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            minimized = false;
            break;
        // One resize by the user can bring both events. Comparing pixel sizes before and after
        // makes OnResized fire once, and not at all when the pixels stay the same.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED: {
            const int oldW = drawableWidth;
            const int oldH = drawableHeight;
            RefreshSize();
            if (drawableWidth != oldW || drawableHeight != oldH)
                OnResized.Invoke(drawableWidth, drawableHeight);
            break;
        }
        default:
            break;
    }
}

void Window::SwapBuffers() {
    SDL_GL_SwapWindow(window);
    // An offscreen surface is never shown, so nothing makes the driver run the queued frames: without a flush
    // each frame's commands pile up (gigabytes over a few hundred frames).
    if (offscreen) {
        using FlushFunction = void (*)();
        // Looked up once, at the first offscreen swap, and kept for the rest of the process.
        static const auto flush = reinterpret_cast<FlushFunction>(SDL_GL_GetProcAddress("glFlush"));
        if (flush != nullptr)
            flush();
    }
}

// Null and repeated listeners are ignored, so each gets an event once. The window does not own
// them: a listener must be removed before it is destroyed.
void Window::AddListener(EventListener* listener) {
    if (listener != nullptr && std::find(listeners.begin(), listeners.end(), listener) == listeners.end())
        listeners.push_back(listener);
}

// Does nothing for a listener that was not added.
void Window::RemoveListener(EventListener* listener) {
    listeners.erase(std::remove(listeners.begin(), listeners.end(), listener), listeners.end());
}

}  // namespace engine

#endif
