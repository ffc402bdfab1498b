#pragma once

#include <optional>

#include "engine/platform/TimeSpan.h"
#include "game/foundation/VexBaseHostEvent.h"

/// Base of the level and match events.
class VexLevelEventBase : public VexBaseHostEvent {
public:
    /// The delay with which an end-of-level screen shows itself after this event; absent means the screen's
    /// own default. No publisher in the game sets it.
    std::optional<engine::TimeSpan> ShowViewDelaySeconds() const { return showViewDelaySeconds; }
    /// Sets or clears the delay of the end-of-level screen.
    void SetShowViewDelaySeconds(std::optional<engine::TimeSpan> value) { showViewDelaySeconds = value; }

protected:
    VexLevelEventBase() = default;

private:
    std::optional<engine::TimeSpan> showViewDelaySeconds;
};
