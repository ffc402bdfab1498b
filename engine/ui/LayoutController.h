#pragma once

namespace engine {

/// A component that places or sizes the children of its object. The UI pass calls ApplyLayout every
/// frame, after the object's own rectangle is up to date and before any child is laid out or drawn.
class LayoutController {
public:
    virtual ~LayoutController() = default;
    /// Places the children now.
    virtual void ApplyLayout() = 0;
};

}  // namespace engine
