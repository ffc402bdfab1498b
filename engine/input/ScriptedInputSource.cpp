/*
 * Holds one InputFrame that the press, move, release and cancel methods edit and Fill copies out
 * whole. What is held stays in that state from frame to frame, while Fill removes cancellations
 * once it has reported them.
 */
#include "engine/input/ScriptedInputSource.h"

namespace engine {

void ScriptedInputSource::Press(Vector2 position) {
    state.primary.down = true;
    state.primary.cancelled = false;
    state.primary.position = position;
}

void ScriptedInputSource::MoveTo(Vector2 position) {
    if (state.primary.down)
        state.primary.position = position;
}

void ScriptedInputSource::Release() {
    state.primary.down = false;
}

void ScriptedInputSource::Cancel() {
    // A contact that is already up has nothing to cancel, so no stray cancellation is reported.
    if (state.primary.down) {
        state.primary.down = false;
        state.primary.cancelled = true;
    }
}

void ScriptedInputSource::PressFinger(int id, Vector2 position) {
    for (int i = 0; i < state.fingerCount; ++i) {
        if (state.fingers[i].id == id) {
            state.fingers[i].position = position;
            // Pressing again before the next Fill takes back a pending cancellation.
            state.fingers[i].cancelled = false;
            return;
        }
    }
    state.AddFinger(id, position);
}

void ScriptedInputSource::ReleaseFinger(int id) {
    int kept = 0;
    // Closes the gap in place, keeping the order: releasing 5 from 3, 5, 7 leaves 3, 7 and a count
    // of 2.
    for (int i = 0; i < state.fingerCount; ++i) {
        if (state.fingers[i].id != id)
            state.fingers[kept++] = state.fingers[i];
    }
    state.fingerCount = kept;
}

void ScriptedInputSource::CancelFinger(int id) {
    for (int i = 0; i < state.fingerCount; ++i) {
        // The finger stays in the list so that the next Fill can still report it.
        if (state.fingers[i].id == id)
            state.fingers[i].cancelled = true;
    }
}

void ScriptedInputSource::Fill(InputFrame& frame) {
    frame = state;
    // A cancellation is news for one frame; afterwards the contact is simply gone.
    state.primary.cancelled = false;
    int kept = 0;
    for (int i = 0; i < state.fingerCount; ++i) {
        if (!state.fingers[i].cancelled)
            state.fingers[kept++] = state.fingers[i];
    }
    state.fingerCount = kept;
}

}  // namespace engine
