#include "game/foundation/KelAreaBase.h"

// Pure so that the type is abstract without giving derived areas anything to implement.
KelAreaBase::~KelAreaBase() = default;

ENGINE_REGISTER(KelAreaBase, "game.foundation") {}
