#pragma once

#include "game/foundation/KelBaseHostEvent.h"

/// Base of the level framework's events.
class VexBaseHostEvent : public KelBaseHostEvent {};
