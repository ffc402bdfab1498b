#pragma once

#include "game/level/VexBaseView.h"

/// Marks a panel of the scene as a view of this kind; it adds nothing to VexBaseView.
class VexGameView : public VexBaseView {
    ENGINE_TYPE(VexGameView, VexBaseView)
public:
    /// Made when the component is added; its settings come from the scene file.
    VexGameView() = default;
};
