#pragma once

#include <bitset>
#include <cstdint>
#include <memory>

#include "engine/input/InputFrame.h"
#include "engine/input/InputSource.h"

namespace engine {

class Window;

/// The real devices of the platform the game runs on (mouse, touch screen, keyboard, gamepad), whatever
/// delivers their events: SDL on the desktop, the page's HTML5 events in the browser.
///
/// The first finger to touch an empty screen, or the left mouse button, is the primary contact; later
/// fingers are further fingers. A press and release that both arrive within one frame are reported as down
/// in that frame and up in the next, so quick taps are never lost. Losing the focus cancels the contacts and
/// releases every key. Positions are drawable pixels with the origin at the bottom-left, and the screen size
/// follows the window's drawable.
class DeviceInputSource : public InputSource {
public:
    /// The platform's device source for `window`, which must outlive it.
    static std::unique_ptr<DeviceInputSource> Create(Window& window);
    ~DeviceInputSource() override = default;
    DeviceInputSource(const DeviceInputSource&) = delete;
    DeviceInputSource& operator=(const DeviceInputSource&) = delete;

    void Fill(InputFrame& frame) override;

    /// A mouse button went down or up at `position` (0 left, 1 right, 2 middle).
    void MouseButton(int button, bool down, Vector2 position);
    /// The mouse moved to `position`.
    void MouseMoved(Vector2 position);
    /// The mouse left the window.
    void MouseLeft();
    /// The finger the device calls `deviceId` touched the screen at `position`.
    void FingerDown(std::int64_t deviceId, Vector2 position);
    /// The finger `deviceId` moved to `position`.
    void FingerMoved(std::int64_t deviceId, Vector2 position);
    /// The finger `deviceId` was lifted.
    void FingerUp(std::int64_t deviceId);
    /// A key went down or up (repeats are the caller's to drop).
    void KeyChanged(KeyCode key, bool down);
    /// The gamepad's left stick moved (each axis in -1..1, +y up).
    void StickMoved(Vector2 stick);
    /// The system took every contact and key away (focus lost, touches cancelled).
    void ReleaseEverything();

protected:
    explicit DeviceInputSource(Window& window) : window(window) {}

    Window& window;

private:
    struct SourceFinger {
        std::int64_t deviceId = 0;
        int id = 0;
        Vector2 position;
        bool lifted = false;
        bool fresh = true;  // not reported yet
    };

    SourceFinger* FindFinger(std::int64_t deviceId);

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
};

}  // namespace engine
