#pragma once

#include "game/foundation/KelBaseHostEvent.h"

/// Library event: a game was started. Nothing in the game publishes or subscribes to it.
class KelGameIsStartedEvent : public KelBaseHostEvent {};
