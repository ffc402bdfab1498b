#pragma once

#include "game/foundation/KelScenarioEvent.h"

/// Library event: a scenario failed. Nothing in the game publishes or subscribes to it.
class KelScenarioFailedEvent : public KelScenarioEvent {};
