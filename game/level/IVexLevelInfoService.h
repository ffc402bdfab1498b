#pragma once

#include "game/foundation/IKelInitializable.h"
#include "game/foundation/IKelNamable.h"

/// What the owner of the level record offers beyond a singleton's own interfaces: nothing yet.
class IVexLevelInfoService : public virtual IKelInitializable, public virtual IKelNamable {};
