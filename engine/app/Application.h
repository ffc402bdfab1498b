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
};

}  // namespace engine
