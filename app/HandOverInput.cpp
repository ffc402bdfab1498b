/*
 * Picks one of two sources to fill each frame; the switch is latched and already applies to the
 * frame whose check triggers it.
 */
#include "app/HandOverInput.h"

#include <utility>

namespace app {

HandOverInput::HandOverInput(engine::InputSource& first, engine::InputSource& then, std::function<bool()> handOver)
    : first(first), then(then), handOver(std::move(handOver)) {}

void HandOverInput::Fill(engine::InputFrame& frame) {
    if (!handedOver && handOver())
        handedOver = true;
    if (handedOver) {
        then.Fill(frame);
        return;
    }
    // Starting from an empty frame keeps earlier dropped input from piling up.
    dropped = engine::InputFrame{};
    then.Fill(dropped);
    first.Fill(frame);
}

}  // namespace app
