#pragma once

#include "game/foundation/IKelInitializable.h"
#include "game/foundation/IKelNamable.h"

/// What the level end listener asks of the level loading service.
class IVexLevelLoadService : public virtual IKelInitializable, public virtual IKelNamable {
public:
    /// Loads the level the level record names, leaving the record as it is.
    virtual void RestartLevel() = 0;
    /// Loads the first level scene whose level index is `levelIndex`.
    virtual void LoadLevel(int levelIndex) = 0;
    /// Advances and stores the level record, then loads the level it names.
    virtual void LoadNextLevel() = 0;
};
