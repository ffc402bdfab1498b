#pragma once

#include "game/foundation/IKelInitializable.h"
#include "game/foundation/IKelNamable.h"

/// The service that writes the records once more when the game quits; it has no members of its own.
class IVexAutoSaveService : public virtual IKelInitializable, public virtual IKelNamable {};
