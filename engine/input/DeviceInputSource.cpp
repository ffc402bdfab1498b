/*
 * Collects device events as they arrive and hands them over as one InputFrame per Fill(). The left
 * mouse button or the first finger drives the primary contact; further fingers go into their own
 * array. A press is marked fresh until a Fill() has reported it, and a release that comes sooner
 * is only noted as lifted, so that a press shorter than a frame is still seen for one frame.
 */
#include "engine/input/DeviceInputSource.h"

#include "engine/input/Screen.h"
#include "engine/platform/Window.h"

namespace engine {

// Searches the additional fingers only, not the primary contact. The pointer refers to an array
// slot, which Fill() may reassign when it closes gaps.
DeviceInputSource::SourceFinger* DeviceInputSource::FindFinger(std::int64_t deviceId) {
    for (int i = 0; i < fingerCount; ++i) {
        if (fingers[i].deviceId == deviceId)
            return &fingers[i];
    }
    return nullptr;
}

// Keys and buttons drop at once, even unreported ones. Contacts must first be seen as cancelled:
// the primary keeps its flag, and the fingers stay in the array, until the next Fill().
void DeviceInputSource::ReleaseEverything() {
    if (state.primary.down) {
        state.primary.down = false;
        state.primary.cancelled = true;
    }
    for (int i = 0; i < fingerCount; ++i)
        fingers[i].lifted = true;
    cancelFingers = true;
    state.mouseButtons[1] = state.mouseButtons[2] = false;
    state.keys.reset();
    primaryLifted = false;
    primaryFresh = false;
}

void DeviceInputSource::MouseButton(int button, bool down, Vector2 position) {
    state.hasPointer = true;
    state.pointerPosition = position;
    if (button == 0) {
        // A press is ignored while a contact is down, and a release while a finger owns it, so
        // mouse and touch cannot take over each other's contact.
        if (down && !state.primary.down) {
            state.primary = InputFrame::Contact{true, position, false};
            primaryIsFinger = false;
            primaryFresh = true;
            primaryLifted = false;
        } else if (!down && state.primary.down && !primaryIsFinger) {
            state.primary.position = position;
            // A click shorter than a frame still shows as down for one frame.
            if (primaryFresh)
                primaryLifted = true;
            else
                state.primary.down = false;
        }
        return;
    }
    if (button != 1 && button != 2)
        return;
    // Pressed and released between two fills, a button shows as down in the first frame and up in
    // the second. Another press before the fill withdraws the pending release.
    if (down) {
        state.mouseButtons[button] = true;
        buttonFresh[button] = true;
        buttonLifted[button] = false;
    } else if (buttonFresh[button]) {
        buttonLifted[button] = true;
    } else {
        state.mouseButtons[button] = false;
    }
}

void DeviceInputSource::MouseMoved(Vector2 position) {
    state.hasPointer = true;
    state.pointerPosition = position;
    if (state.primary.down && !primaryIsFinger)
        state.primary.position = position;
}

void DeviceInputSource::MouseLeft() {
    state.hasPointer = false;
}

void DeviceInputSource::FingerDown(std::int64_t deviceId, Vector2 position) {
    // While additional fingers remain, a new one does not become primary even if the primary has
    // lifted. Touches beyond kMaxFingers and ids already tracked are ignored.
    if (!state.primary.down && fingerCount == 0) {
        state.primary = InputFrame::Contact{true, position, false};
        primaryIsFinger = true;
        primaryFingerId = deviceId;
        primaryFresh = true;
        primaryLifted = false;
    } else if (fingerCount < InputFrame::kMaxFingers && FindFinger(deviceId) == nullptr &&
               !(state.primary.down && primaryIsFinger && primaryFingerId == deviceId)) {
        fingers[fingerCount++] = SourceFinger{deviceId, nextFingerId++, position, false, true};
    }
}

void DeviceInputSource::FingerMoved(std::int64_t deviceId, Vector2 position) {
    if (state.primary.down && primaryIsFinger && primaryFingerId == deviceId)
        state.primary.position = position;
    else if (SourceFinger* f = FindFinger(deviceId))
        f->position = position;
}

void DeviceInputSource::FingerUp(std::int64_t deviceId) {
    if (state.primary.down && primaryIsFinger && primaryFingerId == deviceId) {
        if (primaryFresh)
            primaryLifted = true;
        else
            state.primary.down = false;
    } else if (SourceFinger* f = FindFinger(deviceId)) {
        f->lifted = true;
    }
}

void DeviceInputSource::KeyChanged(KeyCode key, bool down) {
    if (key == KeyCode::None)
        return;
    const auto index = static_cast<std::size_t>(key);
    // The code serves as a bit position, so one past the end of the set is dropped.
    if (index >= keysFresh.size())
        return;
    if (down) {
        state.SetKey(key, true);
        keysFresh.set(index);
        keysLifted.reset(index);
    } else if (keysFresh.test(index)) {
        keysLifted.set(index);
    } else {
        state.SetKey(key, false);
    }
}

void DeviceInputSource::StickMoved(Vector2 stick) {
    state.leftStick = stick;
}

// Meant to run once per frame, since each call uses up the fresh and lifted marks. The state is
// copied out before deferred releases are applied; the other way round, short presses would be
// lost.
void DeviceInputSource::Fill(InputFrame& frame) {
    Screen::SetSize(window.DrawableWidth(), window.DrawableHeight());
    Screen::SetDpi(window.Dpi());

    frame = state;
    frame.fingerCount = 0;
    for (int i = 0; i < fingerCount; ++i) {
        const SourceFinger& f = fingers[i];
        // A finger lifted before it was ever reported shows for this one frame; a cancelled one says so.
        if (!f.lifted || f.fresh || cancelFingers)
            frame.AddFinger(f.id, f.position, f.lifted && cancelFingers);
    }

    // What was reported once may now come up.
    state.primary.cancelled = false;
    if (primaryLifted)
        state.primary.down = false;
    primaryLifted = false;
    primaryFresh = false;
    // Closes the gaps in place; kept never passes i, so no unread finger is overwritten. A finger
    // both fresh and lifted stays for one more round, now no longer fresh, and the next fill
    // leaves it out and drops it.
    int kept = 0;
    for (int i = 0; i < fingerCount; ++i) {
        if (fingers[i].lifted && !(fingers[i].fresh && !cancelFingers))
            continue;
        fingers[i].fresh = false;
        fingers[kept++] = fingers[i];
    }
    fingerCount = kept;
    cancelFingers = false;
    // Starts at 1 because button 0 lives in the primary contact.
    for (int b = 1; b < 3; ++b) {
        if (buttonLifted[b])
            state.mouseButtons[b] = false;
        buttonLifted[b] = false;
        buttonFresh[b] = false;
    }
    // Keys released before they were reported go up only now, after the copy above showed them as
    // down.
    state.keys &= ~keysLifted;
    keysLifted.reset();
    keysFresh.reset();
}

}  // namespace engine
