#pragma once

namespace engine {

struct InputFrame;

/// Where a frame's raw input comes from: the SDL devices, a recorded input log, a test script or the bot.
/// Input calls Fill once per frame, in the input-sampling phase, with a cleared frame.
class InputSource {
public:
    virtual ~InputSource();
    /// Writes this frame's raw samples into `frame` (which arrives cleared).
    virtual void Fill(InputFrame& frame) = 0;
};

}  // namespace engine
