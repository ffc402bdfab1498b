#pragma once

namespace engine {

/// Process-level state of the running game: the quit request and whether the run has a window.
class Application {
public:
    /// Asks the runner to end after the current frame (quit hooks run then).
    static void Quit();
    /// True once Quit was asked for.
    static bool QuitRequested();
    /// True while the runner has a window (false in headless runs and tests).
    static bool HasWindow();
    static void SetHasWindow(bool value);
    /// Forgets the quit request (tests; a new run).
    static void ResetQuit();
    /// Counts a loss of the window's focus (the window runner calls this; the game pauses on it).
    static void NotifyFocusLost();
    /// How often the window lost its focus since the process started: a game watching it pauses when it grows.
    static int FocusLosses();
};

}  // namespace engine
