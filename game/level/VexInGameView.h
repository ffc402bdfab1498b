#pragma once

#include "game/level/VexBaseView.h"

/// Marks a panel of the scene as a view of this kind; it adds nothing to VexBaseView.
class VexInGameView : public VexBaseView {
    ENGINE_TYPE(VexInGameView, VexBaseView)
public:
    /// Made when the component is added; its settings come from the scene file.
    VexInGameView() = default;
};
