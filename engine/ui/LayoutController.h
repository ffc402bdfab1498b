#pragma once

#include "engine/ui/RectTransform.h"

namespace engine {

/// A component that places or sizes the children of its object. The UI pass calls ApplyLayoutWithin every
/// frame, after the object's own rectangle is up to date and before any child is laid out or drawn.
class LayoutController {
public:
    virtual ~LayoutController() = default;
    /// Places the children now.
    virtual void ApplyLayout() = 0;
    /// Places the children now, the object's own rectangle being `own` (the pass has it at hand).
    virtual void ApplyLayoutWithin(const RectTransform::LocalRect& own) {
        (void)own;
        ApplyLayout();
    }
};

}  // namespace engine
