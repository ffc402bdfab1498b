#pragma once

#include <optional>

#include "engine/math/Vector3.h"
#include "game/foundation/KelScenarioEvent.h"

/// Library event: a scenario succeeded, optionally at a position. Nothing in the game publishes or subscribes.
class KelScenarioSucceededEvent : public KelScenarioEvent {
public:
    /// Where the scenario succeeded, when known.
    std::optional<engine::Vector3> Position() const { return position; }
    /// Sets or clears where the scenario succeeded.
    void SetPosition(std::optional<engine::Vector3> value) { position = value; }

private:
    std::optional<engine::Vector3> position;
};
