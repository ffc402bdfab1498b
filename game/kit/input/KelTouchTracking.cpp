/*
 * Each call makes a fresh linear scan of the engine's touch list and keeps no state, so an empty
 * list gives false.
 */
#include "game/kit/input/KelTouchTracking.h"

#include "engine/input/Input.h"

bool KelTouchTracking::IsListed(int fingerId) {
    const int count = engine::Input::TouchCount();
    for (int i = 0; i < count; ++i) {
        const engine::Touch touch = engine::Input::GetTouch(i);
        if (touch.fingerId == fingerId && touch.phase != engine::TouchPhase::Began)
            return true;
    }
    return false;
}
