#pragma once

#include <functional>

#include "engine/input/InputFrame.h"
#include "engine/input/InputSource.h"

namespace app {

/// Input from one source (the bot) until a condition first holds, and from another (the window's devices)
/// from then on. The second one is read every frame meanwhile too and what it gives is dropped, so touches
/// made while the first one plays do not arrive all at once at the hand-over.
class HandOverInput : public engine::InputSource {
public:
    /// `handOver` is asked once a frame until it first answers true.
    HandOverInput(engine::InputSource& first, engine::InputSource& then, std::function<bool()> handOver);

    void Fill(engine::InputFrame& frame) override;

    /// True once the second source plays.
    bool HandedOver() const { return handedOver; }

private:
    engine::InputSource& first;
    engine::InputSource& then;
    std::function<bool()> handOver;
    engine::InputFrame dropped;
    bool handedOver = false;
};

}  // namespace app
