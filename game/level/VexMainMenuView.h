#pragma once

#include "engine/scene/Component.h"

/// Marks the main-menu panel of a scene; it has no members.
class VexMainMenuView : public engine::Component {
    ENGINE_TYPE(VexMainMenuView, engine::Component)
public:
    /// Made when the component is added; its settings come from the scene file.
    VexMainMenuView() = default;
};
