#pragma once

#include <string_view>

#include "engine/input/InputFrame.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector3.h"

namespace engine {

class InputSource;

/// What the game reads of the player's input in the current frame. Once per frame, in the input-sampling
/// phase, Input asks the current source for the raw samples (an InputFrame) and derives from them and from
/// the previous frame:
///
/// - touches in the order they began (touch 0 is the oldest contact still down), each with one phase per
///   frame; an ended or cancelled touch is listed for exactly that one frame;
/// - the primary contact as touch 0 and, at the same time, as mouse button 0 at the mouse position;
/// - key and button edges (down this frame, up this frame);
/// - the named axes "Horizontal", "Vertical" (keys smoothed at sensitivity 3 and gravity 3 units per second
///   on the unscaled frame delta, snapping to 0 on the opposite direction, dead zone 0.001; the gamepad
///   stick adds its own value directly) and "Mouse X", "Mouse Y" (pointer movement x 0.1, following the
///   first touch when there is one).
///
/// Everything read here stays constant for the rest of the frame.
class Input {
public:
    /// Registers the sampling step with the frame loop (once per process; later calls do nothing).
    static void Install();
    /// Makes `source` the one asked each frame (null: nothing is pressed). Installs the sampling step.
    /// The caller keeps ownership; a source that is destroyed removes itself.
    static void SetSource(InputSource* source);
    /// The current source, or null.
    static InputSource* Source();
    /// Reads one frame from the source and derives this frame's input (the sampling step calls this).
    static void Sample();
    /// Forgets the derived state (touches, held keys, axis values), as after start-up. Keeps the source.
    static void Reset();

    /// The raw samples of this frame.
    static const InputFrame& CurrentFrame();

    /// Number of touches listed this frame (including ones that ended or were cancelled this frame).
    static int TouchCount();
    /// Touch `index` (0 is the oldest); an index out of range is reported and gives a default touch.
    static Touch GetTouch(int index);

    /// True while mouse button `button` is held (0 is the primary contact, 1 right, 2 middle).
    static bool GetMouseButton(int button);
    /// True in the frame the button went down.
    static bool GetMouseButtonDown(int button);
    /// True in the frame the button came up.
    static bool GetMouseButtonUp(int button);
    /// The pointer's position in pixels (z is 0): the primary contact while it is down or just came up,
    /// else the hovering mouse, else where the pointer was last seen.
    static Vector3 MousePosition();

    /// True while `key` is held.
    static bool GetKey(KeyCode key);
    /// True in the frame `key` went down.
    static bool GetKeyDown(KeyCode key);
    /// True in the frame `key` came up.
    static bool GetKeyUp(KeyCode key);
    /// True while any key, mouse button or contact is held.
    static bool AnyKey();
    /// True in the frame any key, mouse button or contact went down.
    static bool AnyKeyDown();

    /// The smoothed value of a named axis; an unknown name is reported once and reads 0.
    static float GetAxis(std::string_view axisName);
    /// The unsmoothed value of a named axis: -1, 0 or +1 from keys, the stick or pointer movement as is.
    static float GetAxisRaw(std::string_view axisName);

    /// How fast a held key moves its axis value, in units per second.
    static constexpr float kAxisSensitivity = 3.0f;
    /// How fast a released axis returns to 0, in units per second.
    static constexpr float kAxisGravity = 3.0f;
    /// Axis values smaller than this read 0.
    static constexpr float kAxisDeadZone = 0.001f;
    /// Pixels of pointer movement to one unit of "Mouse X" / "Mouse Y".
    static constexpr float kPointerAxisSensitivity = 0.1f;
    /// Most touches listed at once; further fingers beyond are ignored.
    static constexpr int kMaxTouches = InputFrame::kMaxFingers + 1;
    /// Longest touch, and longest pause between two, that still counts toward a multi-tap (seconds).
    static constexpr float kTapSeconds = 0.5f;
};

}  // namespace engine
