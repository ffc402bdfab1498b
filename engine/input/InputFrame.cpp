/*
 * Implements the small operations on a raw frame: a bounded finger list, key bits guarded by a
 * range check, and a sample-by-sample comparison.
 */
#include "engine/input/InputFrame.h"

namespace engine {
namespace {

// Turns code 0 and out-of-range codes into -1, so that Key and SetKey skip the bitset, whose test
// and set throw on a bad index.
int KeyIndex(KeyCode key) {
    int index = static_cast<int>(key);
    return index > 0 && index < kKeyCodeCount ? index : -1;
}

bool SamePosition(Vector2 a, Vector2 b) {
    return a.x == b.x && a.y == b.y;
}

}  // namespace

bool InputFrame::AddFinger(int id, Vector2 position, bool cancelled) {
    if (fingerCount >= kMaxFingers)
        return false;
    fingers[fingerCount++] = Finger{id, position, cancelled};
    return true;
}

// Cancelled fingers are found too, which is how Input tells a cancelled finger from a lifted one,
// for which this gives null.
const InputFrame::Finger* InputFrame::FindFinger(int id) const {
    for (int i = 0; i < fingerCount; ++i) {
        if (fingers[i].id == id)
            return &fingers[i];
    }
    return nullptr;
}

bool InputFrame::Key(KeyCode key) const {
    int index = KeyIndex(key);
    return index >= 0 && keys.test(static_cast<std::size_t>(index));
}

void InputFrame::SetKey(KeyCode key, bool held) {
    int index = KeyIndex(key);
    if (index >= 0)
        keys.set(static_cast<std::size_t>(index), held);
}

// Fingers are compared in list order, so the same fingers in another order differ. A pointer
// position left over while hasPointer is false is ignored.
bool operator==(const InputFrame& a, const InputFrame& b) {
    if (a.primary.down != b.primary.down || a.primary.cancelled != b.primary.cancelled ||
        !SamePosition(a.primary.position, b.primary.position))
        return false;
    if (a.fingerCount != b.fingerCount)
        return false;
    for (int i = 0; i < a.fingerCount; ++i) {
        const InputFrame::Finger& fa = a.fingers[i];
        const InputFrame::Finger& fb = b.fingers[i];
        if (fa.id != fb.id || fa.cancelled != fb.cancelled || !SamePosition(fa.position, fb.position))
            return false;
    }
    if (a.hasPointer != b.hasPointer || (a.hasPointer && !SamePosition(a.pointerPosition, b.pointerPosition)))
        return false;
    for (int i = 1; i < 3; ++i) {
        if (a.mouseButtons[i] != b.mouseButtons[i])
            return false;
    }
    return a.keys == b.keys && SamePosition(a.leftStick, b.leftStick);
}

}  // namespace engine
