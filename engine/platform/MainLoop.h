#pragma once

#include <functional>

namespace engine {

/// The program's frame pump: a plain loop on the desktop, the browser's frame callback in a page.
class MainLoop {
public:
    /// What one turn of the loop did.
    enum class Turn {
        /// A frame ran; go on.
        Ran,
        /// Nothing to do (paused): wait a little before the next turn.
        Idle,
        /// Stop the loop.
        Stop,
    };

    /// Calls `turn` until it returns Stop, then returns. In the browser each turn waits for the page's frame
    /// callback, handing control to the page in between (the program's stack is kept meanwhile).
    static void Run(std::function<Turn()> turn);
};

}  // namespace engine
