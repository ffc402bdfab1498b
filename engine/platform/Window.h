#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"

union SDL_Event;
struct SDL_Window;

namespace engine {

/// The game's one window with its OpenGL 3.3 core context, or an offscreen surface of the same kind for
/// headless screenshots (SDL's offscreen video driver with Mesa, which needs no display).
///
/// The runner calls PollEvents once per frame before running it, and SwapBuffers after; the window keeps
/// the close request, focus and size, raises its events from inside PollEvents, and passes every SDL event
/// on to its listeners (the input device source is one).
class Window {
public:
    /// How to make the window.
    struct Settings {
        /// The title bar text.
        std::string title = "Dodgeball Arena";
        /// Requested size in screen coordinates (the default is a portrait phone); values below 1 mean 1.
        int width = 720;
        int height = 1280;
        /// An offscreen surface instead of a window on a display.
        bool offscreen = false;
        /// Whether the player may resize the window.
        bool resizable = true;
        /// Wait for the display's refresh when presenting (ignored offscreen).
        bool vsync = true;
        /// Multisample anti-aliasing samples per pixel (0 for none); falls back to none when unsupported.
        int msaaSamples = 4;
        /// Whether a software renderer (Mesa's llvmpipe or softpipe) gets the samples too; by default only
        /// a GPU does, since on the CPU they cost more than the rest of the frame.
        bool multisampleInSoftware = false;
    };

    /// Receives every SDL event the window polls, after the window has handled it.
    class EventListener {
    public:
        virtual ~EventListener() = default;
        /// Called from PollEvents for each event, in arrival order.
        virtual void OnWindowEvent(const SDL_Event& event) = 0;
    };

    /// Opens the window and makes its GL context current. Null with a message in `outError` when there is
    /// no display (the message says how to run headless), or no OpenGL 3.3 core context can be made.
    static std::unique_ptr<Window> Create(const Settings& settings, std::string& outError);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Handles the events that arrived since the last call (close, focus, size) and passes them on.
    void PollEvents();
    /// Presents the frame drawn since the last call.
    void SwapBuffers();

    /// True once the player asked to close the window (or the system asked the program to quit).
    bool CloseRequested() const { return closeRequested; }
    /// Forgets a close request (a game that asks "really quit?" may keep running).
    void ClearCloseRequest() { closeRequested = false; }
    /// True while the window has the keyboard focus (always true offscreen).
    bool HasFocus() const { return focused; }
    /// True while the window is minimised.
    bool IsMinimized() const { return minimized; }
    /// True for an offscreen surface.
    bool IsOffscreen() const { return offscreen; }

    /// Size in screen coordinates.
    int Width() const { return width; }
    int Height() const { return height; }
    /// Size of the drawable in pixels (larger than Width x Height on high-density displays).
    int DrawableWidth() const { return drawableWidth; }
    int DrawableHeight() const { return drawableHeight; }
    /// The display's dots per inch (96 when the system does not say).
    float Dpi() const { return dpi; }
    /// Samples per pixel the context got (0 without multisampling).
    int MsaaSamples() const { return msaaSamples; }
    /// True when the context draws on the CPU (Mesa's llvmpipe, softpipe or swrast) rather than on a GPU.
    bool SoftwareRenderer() const { return softwareRenderer; }
    /// The SDL video driver in use ("x11", "wayland", "offscreen", ...).
    const std::string& VideoDriver() const { return videoDriver; }

    /// Adds a listener for raw SDL events; the caller keeps it alive until RemoveListener.
    void AddListener(EventListener* listener);
    /// Removes a listener (no-op when absent).
    void RemoveListener(EventListener* listener);

    /// Raised inside PollEvents when a close was requested.
    Event<void()> OnCloseRequested;
    /// Raised inside PollEvents when the window lost the focus (the runner pauses, preferences save).
    Event<void()> OnFocusLost;
    /// Raised inside PollEvents when the window got the focus back.
    Event<void()> OnFocusGained;
    /// Raised inside PollEvents with the new drawable size in pixels.
    Event<void(int, int)> OnResized;

private:
    Window() = default;
    void RefreshSize();
    void Handle(const SDL_Event& event);

    SDL_Window* window = nullptr;
    void* context = nullptr;
    std::vector<EventListener*> listeners;
    std::string videoDriver;
    int width = 0;
    int height = 0;
    int drawableWidth = 0;
    int drawableHeight = 0;
    int msaaSamples = 0;
    float dpi = 96.0f;
    bool offscreen = false;
    bool softwareRenderer = false;
    bool closeRequested = false;
    bool focused = true;
    bool minimized = false;
};

}  // namespace engine
