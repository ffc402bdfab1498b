#pragma once

#include <cstdint>

#include "engine/input/DeviceInputSource.h"
#include "engine/platform/Window.h"

namespace engine {

/// The desktop's devices: mouse, touch screen, keyboard and the first gamepad, read from the window's SDL
/// events (see DeviceInputSource for how contacts are reported).
class SdlInputSource : public DeviceInputSource, public Window::EventListener {
public:
    /// Listens to `window` until destroyed; the window must outlive the source.
    explicit SdlInputSource(Window& window);
    ~SdlInputSource() override;
    SdlInputSource(const SdlInputSource&) = delete;
    SdlInputSource& operator=(const SdlInputSource&) = delete;

    void OnWindowEvent(const SDL_Event& event) override;

private:
    Vector2 ToPixels(float windowX, float windowY) const;
    Vector2 FingerToPixels(float normalisedX, float normalisedY) const;
    void OpenGamepad(int deviceIndex);

    void* gamepad = nullptr;
    std::int32_t gamepadInstance = -1;
    Vector2 stick;
};

}  // namespace engine
