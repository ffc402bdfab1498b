/*
 * Keeps one screen size and density for the whole process, corrected in the setters so that the
 * getters need no checks.
 */
#include "engine/input/Screen.h"

namespace engine {
namespace {

struct ScreenState {
    int width = Screen::kDefaultWidth;
    int height = Screen::kDefaultHeight;
    float dpi = Screen::kDefaultDpi;
};

// Built on first use, so other static initialisers can already read the defaults.
ScreenState& State() {
    static ScreenState state;
    return state;
}

}  // namespace

int Screen::Width() {
    return State().width;
}

int Screen::Height() {
    return State().height;
}

float Screen::Dpi() {
    return State().dpi;
}

void Screen::SetSize(int width, int height) {
    State().width = width < 1 ? 1 : width;
    State().height = height < 1 ? 1 : height;
}

void Screen::SetDpi(float dpi) {
    // Testing for greater than zero also sends NaN to the default.
    State().dpi = dpi > 0.0f ? dpi : kDefaultDpi;
}

void Screen::Reset() {
    State() = ScreenState();
}

}  // namespace engine
