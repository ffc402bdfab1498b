/*
 * Runs frames back to back with a constant time step and counts them, without waiting for real
 * time.
 */
#include "engine/app/HeadlessRunner.h"

#include "engine/app/Application.h"
#include "engine/app/FrameLoop.h"

namespace engine {

long long HeadlessRunner::Run(const Limits& limits, const std::function<bool()>& shouldStop) {
    long long frames = 0;
    // Rounds to whole frames, so 0.1 seconds means 6 frames even if the division comes out
    // slightly below 6.
    const long long secondsLimit =
        limits.seconds > 0 ? static_cast<long long>(limits.seconds / kFrameSeconds + 0.5) : 0;
    while (!Application::QuitRequested()) {
        if (limits.frames > 0 && frames >= limits.frames)
            break;
        if (secondsLimit > 0 && frames >= secondsLimit)
            break;
        FrameLoop::RunFrame(kFrameSeconds);
        ++frames;
        if (shouldStop && shouldStop())
            break;
    }
    return frames;
}

}  // namespace engine
