#pragma once

#include "game/foundation/IKelInitializable.h"
#include "game/foundation/IKelNamable.h"

/// The owner of the user record.
class IVexUserInfoService : public virtual IKelInitializable, public virtual IKelNamable {
public:
    /// Writes the user record to the preference store.
    virtual void Save() = 0;
};
