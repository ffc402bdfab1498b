#pragma once

#include "engine/input/InputFrame.h"
#include "engine/input/InputSource.h"

namespace engine {

/// Input driven by code: tests and the autoplay bot say what is held, and every frame reports that state
/// until it changes. Cancellations last for the one frame that reports them.
class ScriptedInputSource : public InputSource {
public:
    /// The state reported from now on; edit it freely between frames.
    InputFrame& State() { return state; }

    /// Puts the primary contact down at `position` (or moves it there when it is already down).
    void Press(Vector2 position);
    /// Moves the primary contact (a no-op while it is up).
    void MoveTo(Vector2 position);
    /// Lifts the primary contact.
    void Release();
    /// The system takes the primary contact away: it ends as cancelled in the next frame.
    void Cancel();

    /// Puts a further finger down at `position`, or moves it when it is already down.
    void PressFinger(int id, Vector2 position);
    /// Lifts a further finger.
    void ReleaseFinger(int id);
    /// Cancels a further finger in the next frame.
    void CancelFinger(int id);

    /// Holds or releases a key.
    void SetKey(KeyCode key, bool held) { state.SetKey(key, held); }
    /// Sets the gamepad's left stick.
    void SetStick(Vector2 value) { state.leftStick = value; }
    /// Releases everything.
    void ReleaseAll() { state.Clear(); }

    void Fill(InputFrame& frame) override;

private:
    InputFrame state;
};

}  // namespace engine
