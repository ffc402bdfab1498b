/*
 * Keeps process-wide run state in file-local variables behind static accessors.
 */
#include "engine/app/Application.h"

namespace engine {
namespace {
bool quitRequested = false;
bool hasWindow = false;
}  // namespace

void Application::Quit() {
    quitRequested = true;
}
bool Application::QuitRequested() {
    return quitRequested;
}
bool Application::HasWindow() {
    return hasWindow;
}
void Application::SetHasWindow(bool value) {
    hasWindow = value;
}
// Clears the quit request alone; the window flag and the focus count stay.
void Application::ResetQuit() {
    quitRequested = false;
}

namespace {
// Never reset here, so callers compare it with an earlier reading.
int focusLosses = 0;
}  // namespace

void Application::NotifyFocusLost() {
    ++focusLosses;
}

int Application::FocusLosses() {
    return focusLosses;
}

}  // namespace engine
