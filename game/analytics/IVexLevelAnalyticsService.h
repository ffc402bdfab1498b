#pragma once

#include "game/foundation/IKelInitializable.h"
#include "game/foundation/IKelNamable.h"

/// The service that reports level outcomes to the analytics contract; no members beyond a singleton's own.
class IVexLevelAnalyticsService : public virtual IKelInitializable, public virtual IKelNamable {};
