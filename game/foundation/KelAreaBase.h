#pragma once

#include "engine/scene/Component.h"

/// The common base of area components; it has no members of its own and cannot be added by itself.
class KelAreaBase : public engine::Component {
    ENGINE_TYPE(KelAreaBase, engine::Component)
public:
    /// Pure, so that only derived areas can be made.
    ~KelAreaBase() override = 0;
};
