#pragma once

#include <bitset>
#include <cstdint>

#include "engine/input/InputFrame.h"
#include "engine/input/InputSource.h"
#include "engine/platform/Window.h"

namespace engine {

/// The real devices: mouse, touch screen, keyboard and the first gamepad, read from the window's SDL events.
///
/// The first finger to touch an empty screen, or the left mouse button, is the primary contact; later
/// fingers are further fingers. A press and release that both arrive within one frame are reported as down
/// in that frame and up in the next, so quick taps are never lost. Losing the focus cancels the contacts and
/// releases every key. Positions are converted to drawable pixels with the origin at the bottom-left, and
/// the screen size follows the window's drawable.
class SdlInputSource : public InputSource, public Window::EventListener {
public:
    /// Listens to `window` until destroyed; the window must outlive the source.
    explicit SdlInputSource(Window& window);
    ~SdlInputSource() override;
    SdlInputSource(const SdlInputSource&) = delete;
    SdlInputSource& operator=(const SdlInputSource&) = delete;

    void Fill(InputFrame& frame) override;
    void OnWindowEvent(const SDL_Event& event) override;

private:
    struct SourceFinger {
        std::int64_t sdlId = 0;
        int id = 0;
        Vector2 position;
        bool lifted = false;
        bool fresh = true;  // not reported yet
    };

    Vector2 ToPixels(float windowX, float windowY) const;
    Vector2 FingerToPixels(float normalisedX, float normalisedY) const;
    SourceFinger* FindFinger(std::int64_t sdlId);
    void ReleaseEverything();
    void OpenGamepad(int deviceIndex);

    Window& window;
    InputFrame state;
    SourceFinger fingers[InputFrame::kMaxFingers];
    int fingerCount = 0;
    int nextFingerId = 1;
    // The primary contact is either the mouse or one finger.
    bool primaryIsFinger = false;
    std::int64_t primaryFingerId = 0;
    bool primaryFresh = false;
    bool primaryLifted = false;
    bool cancelFingers = false;
    bool buttonFresh[3] = {false, false, false};
    bool buttonLifted[3] = {false, false, false};
    std::bitset<kKeyCodeCount> keysFresh;
    std::bitset<kKeyCodeCount> keysLifted;
    void* gamepad = nullptr;
    std::int32_t gamepadInstance = -1;
};

}  // namespace engine
