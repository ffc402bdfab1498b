#include "engine/platform/MainLoop.h"

#include <chrono>
#include <thread>
#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

namespace engine {

#ifdef __EMSCRIPTEN__

// Waits for the browser's next frame callback. The build suspends the program's stack here and resumes it
// from the callback (Asyncify), so the loop and everything its callers hold stay where they are. A page that
// sets Module.frameGate decides itself when the next frame runs (the browser tests step frames one by one).
EM_JS(void, WaitForBrowserFrame, (), {
    Asyncify.handleSleep(function(wakeUp) {
        if (Module.frameGate)
            Module.frameGate(wakeUp);
        else
            requestAnimationFrame(function() { wakeUp(); });
    });
});

void MainLoop::Run(std::function<Turn()> turn) {
    while (turn() != Turn::Stop)
        WaitForBrowserFrame();
}

#else

void MainLoop::Run(std::function<Turn()> turn) {
    for (;;) {
        const Turn t = turn();
        if (t == Turn::Stop)
            return;
        if (t == Turn::Idle)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

#endif

}  // namespace engine
