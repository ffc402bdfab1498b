// The browser build's window: the page's canvas with a WebGL 2 context. The desktop build's is Window.cpp.
#ifdef __EMSCRIPTEN__

#include <algorithm>
#include <cmath>

#include <emscripten/html5.h>

#include "engine/platform/Window.h"

namespace engine {
namespace {

constexpr const char* kCanvas = "#canvas";

// The page's events arrive between frames; they are kept here and acted on in PollEvents, so the window's
// own events are raised from there as on the desktop. There is one page, so there is one of these.
struct PageEvents {
    bool hidden = false;
    bool blurred = false;
};

PageEvents& Page() {
    static PageEvents page;
    return page;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    Page().hidden = event->hidden != 0;
    return EM_FALSE;
}

EM_BOOL OnFocus(int eventType, const EmscriptenFocusEvent*, void*) {
    Page().blurred = eventType == EMSCRIPTEN_EVENT_BLUR;
    return EM_FALSE;
}

}  // namespace

std::unique_ptr<Window> Window::Create(const Settings& settings, std::string& outError) {
    std::unique_ptr<Window> w(new Window());
    w->videoDriver = "browser";
    w->offscreen = false;

    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_TRUE;
    attributes.antialias = settings.msaaSamples > 0 ? EM_TRUE : EM_FALSE;
    attributes.premultipliedAlpha = EM_FALSE;
    attributes.preserveDrawingBuffer = EM_FALSE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(kCanvas, &attributes);
    if (context <= 0) {
        outError = "this browser offers no WebGL 2, which the game needs to draw";
        return nullptr;
    }
    emscripten_webgl_make_context_current(context);
    w->context = reinterpret_cast<void*>(static_cast<std::intptr_t>(context));
    w->msaaSamples = settings.msaaSamples > 0 ? settings.msaaSamples : 0;
    w->dpi = 96.0f * static_cast<float>(std::max(1.0, emscripten_get_device_pixel_ratio()));

    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnFocus);
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnFocus);
    EmscriptenVisibilityChangeEvent visibility;
    if (emscripten_get_visibility_status(&visibility) == EMSCRIPTEN_RESULT_SUCCESS)
        Page().hidden = visibility.hidden != 0;
    w->focused = true;
    w->RefreshSize();
    return w;
}

Window::~Window() {
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
    if (context != nullptr)
        emscripten_webgl_destroy_context(
            static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(reinterpret_cast<std::intptr_t>(context)));
}

void Window::RefreshSize() {
    // The page lays the canvas out in CSS pixels; the drawing buffer gets the device's pixels behind them.
    double cssWidth = 0;
    double cssHeight = 0;
    emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
    const double ratio = std::max(1.0, emscripten_get_device_pixel_ratio());
    width = std::max(1, static_cast<int>(std::lround(cssWidth)));
    height = std::max(1, static_cast<int>(std::lround(cssHeight)));
    drawableWidth = std::max(1, static_cast<int>(std::lround(cssWidth * ratio)));
    drawableHeight = std::max(1, static_cast<int>(std::lround(cssHeight * ratio)));
    int bufferWidth = 0;
    int bufferHeight = 0;
    emscripten_get_canvas_element_size(kCanvas, &bufferWidth, &bufferHeight);
    if (bufferWidth != drawableWidth || bufferHeight != drawableHeight)
        emscripten_set_canvas_element_size(kCanvas, drawableWidth, drawableHeight);
    dpi = 96.0f * static_cast<float>(ratio);
}

void Window::PollEvents() {
    PageEvents& page = Page();
    // A hidden page is the browser's minimised window; either it or a blur takes the focus away.
    minimized = page.hidden;
    const bool nowFocused = !page.hidden && !page.blurred;
    if (focused && !nowFocused) {
        focused = false;
        OnFocusLost.Invoke();
    } else if (!focused && nowFocused) {
        focused = true;
        OnFocusGained.Invoke();
    }
    // Read every frame: rotation, a resized page and a moved-to-another-screen device pixel ratio all show here.
    const int oldW = drawableWidth;
    const int oldH = drawableHeight;
    RefreshSize();
    if (drawableWidth != oldW || drawableHeight != oldH)
        OnResized.Invoke(drawableWidth, drawableHeight);
}

void Window::SwapBuffers() {
    // The browser presents the canvas once the frame callback returns.
}

void Window::AddListener(EventListener* listener) {
    if (listener != nullptr && std::find(listeners.begin(), listeners.end(), listener) == listeners.end())
        listeners.push_back(listener);
}

void Window::RemoveListener(EventListener* listener) {
    listeners.erase(std::remove(listeners.begin(), listeners.end(), listener), listeners.end());
}

}  // namespace engine

#endif
