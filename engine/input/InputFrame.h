#pragma once

#include <bitset>

#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"

namespace engine {

/// Everything the devices said in one frame, as raw samples: what is down and where. A device, a recorded
/// input log, a test script or the autoplay bot fills one of these per frame; Input derives touches, phases,
/// edges and axes from the sequence, so every source is read through exactly the same path.
///
/// Positions are screen pixels with the origin at the bottom-left, +y up.
struct InputFrame {
    /// Most further fingers one frame can carry (more are dropped by the sources).
    static constexpr int kMaxFingers = 10;

    /// The primary contact: the first finger, the left mouse button, the bot or the log.
    struct Contact {
        /// Held this frame.
        bool down = false;
        /// Where it is, or where it was lifted in the frame it came up.
        Vector2 position;
        /// The system took the contact away this frame (it ends as cancelled rather than lifted).
        bool cancelled = false;
    };

    /// A further finger (touch 1, 2, ...), named by the source's own id.
    struct Finger {
        /// The source's id for the finger, stable while it is down.
        int id = 0;
        /// Where it is.
        Vector2 position;
        /// The system took this finger away this frame; it is not down any more.
        bool cancelled = false;
    };

    /// The primary contact.
    Contact primary;
    /// Further fingers that are down (or cancelled this frame); a finger missing from the list was lifted.
    Finger fingers[kMaxFingers];
    /// Number of entries used in `fingers`.
    int fingerCount = 0;
    /// True when a pointer (a desktop mouse) hovers even while nothing is pressed.
    bool hasPointer = false;
    /// The hovering pointer's position, read when `hasPointer` is set and the primary contact is up.
    Vector2 pointerPosition;
    /// Mouse buttons 1 (right) and 2 (middle); entry 0 is unused because button 0 is the primary contact.
    bool mouseButtons[3] = {false, false, false};
    /// Keys held, indexed by key code.
    std::bitset<kKeyCodeCount> keys;
    /// The gamepad's left stick, each axis in -1..1, +y up.
    Vector2 leftStick;

    /// Back to "nothing is held anywhere".
    void Clear() { *this = InputFrame(); }
    /// Appends a further finger; false (and nothing added) when the frame is full.
    bool AddFinger(int id, Vector2 position, bool cancelled = false);
    /// The further finger with `id`, or null.
    const Finger* FindFinger(int id) const;
    /// Whether `key` is held.
    bool Key(KeyCode key) const;
    /// Holds or releases `key` (None and out-of-range codes are ignored).
    void SetKey(KeyCode key, bool held);

    /// True when both frames carry the same samples.
    friend bool operator==(const InputFrame& a, const InputFrame& b);
};

}  // namespace engine
