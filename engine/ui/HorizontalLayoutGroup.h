#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/LayoutController.h"
#include "engine/ui/RectOffset.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class RectTransform;

/// Arranges the active children of its object in a row, left to right in child order: a heart row.
///
/// The row starts inside the padding; children are `spacing` apart. With `childControlWidth` (or height) the
/// group sets the children's widths (heights): to an equal share of the room with `childForceExpandWidth`
/// (the full inner height with `childForceExpandHeight`), otherwise to their preferred sizes. Without it
/// children keep their own sizes; `childForceExpandWidth` then spreads the spare room into equal cells. The
/// row, and each child in its cell, is placed by `childAlignment`. Children are anchored to the group's
/// top-left corner while the group owns them.
class HorizontalLayoutGroup final : public Component, public LayoutController {
    ENGINE_TYPE(HorizontalLayoutGroup, Component)
public:
    /// The room kept free inside the edges.
    const RectOffset& Padding() const { return padding; }
    /// Sets the padding.
    void SetPadding(const RectOffset& value) { padding = value; }
    /// The gap between neighbouring children, in canvas units.
    float Spacing() const { return spacing; }
    /// Sets the gap.
    void SetSpacing(float value) { spacing = value; }
    /// Where the row and the children in their cells sit.
    TextAnchor ChildAlignment() const { return childAlignment; }
    /// Sets the alignment.
    void SetChildAlignment(TextAnchor value) { childAlignment = value; }
    /// Whether the group sets the children's widths.
    bool ChildControlWidth() const { return childControlWidth; }
    /// Sets whether the group sets the children's widths.
    void SetChildControlWidth(bool value) { childControlWidth = value; }
    /// Whether the group sets the children's heights.
    bool ChildControlHeight() const { return childControlHeight; }
    /// Sets whether the group sets the children's heights.
    void SetChildControlHeight(bool value) { childControlHeight = value; }
    /// Whether spare width is shared out among the children.
    bool ChildForceExpandWidth() const { return childForceExpandWidth; }
    /// Sets whether spare width is shared out.
    void SetChildForceExpandWidth(bool value) { childForceExpandWidth = value; }
    /// Whether controlled children take the full inner height.
    bool ChildForceExpandHeight() const { return childForceExpandHeight; }
    /// Sets whether controlled children take the full inner height.
    void SetChildForceExpandHeight(bool value) { childForceExpandHeight = value; }

    /// Places the children now (the UI pass calls this every frame).
    void ApplyLayout() override;
    void ApplyLayoutWithin(const RectTransform::LocalRect& own) override;

private:
    RectOffset padding;
    float spacing = 0.0f;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;

    std::vector<RectTransform*> children;  // scratch, kept for its capacity
};

}  // namespace engine
