#pragma once

#include "game/foundation/KelBaseHostEvent.h"

/// Library event: a time limit ran out. Nothing in the game publishes or subscribes to it.
class KelTimeIsUpEvent : public KelBaseHostEvent {};
