/*
 * Lays out the active children in two passes. The first fixes each child's anchors and size and
 * sums the row's width; the second can then work out the spare room and place the children from
 * left to right. ApplyLayout measures the group's own rectangle, while ApplyLayoutWithin takes one
 * the caller already has.
 */
#include "engine/ui/HorizontalLayoutGroup.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_REGISTER(HorizontalLayoutGroup, "engine.ui") {
    Field("padding", &HorizontalLayoutGroup::padding);
    Field("spacing", &HorizontalLayoutGroup::spacing);
    Field("childAlignment", &HorizontalLayoutGroup::childAlignment);
    Field("childControlWidth", &HorizontalLayoutGroup::childControlWidth);
    Field("childControlHeight", &HorizontalLayoutGroup::childControlHeight);
    Field("childForceExpandWidth", &HorizontalLayoutGroup::childForceExpandWidth);
    Field("childForceExpandHeight", &HorizontalLayoutGroup::childForceExpandHeight);
}

namespace {

// The largest preferred size among the child's graphics, else its current size.
Vector2 PreferredSizeOf(const RectTransform& child) {
    Vector2 best;
    bool any = false;
    for (Component* c : child.GetGameObject()->Components()) {
        if (auto* g = dynamic_cast<Graphic*>(c); g != nullptr && g->Enabled()) {
            // The first graphic's size is taken as it is, so the zero start value never enters the
            // comparison.
            best = any ? Vector2::Max(best, g->PreferredSize()) : g->PreferredSize();
            any = true;
        }
    }
    return any ? best : child.Rect().Size();
}

}  // namespace

void HorizontalLayoutGroup::ApplyLayout() {
    if (RectTransform* self = GetComponent<RectTransform>())
        ApplyLayoutWithin(self->Rect());
}

void HorizontalLayoutGroup::ApplyLayoutWithin(const RectTransform::LocalRect& r) {
    RectTransform* self = GetComponent<RectTransform>();
    if (self == nullptr)
        return;
    children.clear();
    Transform* t = GetTransform();
    for (int i = 0; i < t->ChildCount(); ++i) {
        GameObject* child = t->GetChild(i)->GetGameObject();
        // An inactive child takes neither width nor spacing, so its neighbours close up.
        if (!child->ActiveSelf())
            continue;
        if (RectTransform* rt = child->GetComponent<RectTransform>())
            children.push_back(rt);
    }
    if (children.empty())
        return;
    // The children's plane, measured once for all of them.
    const RectTransform::ParentPlane plane{self, r};
    const float n = static_cast<float>(children.size());
    const float innerWidth = r.width - padding.left - padding.right;
    const float innerHeight = r.height - padding.top - padding.bottom;
    const float alignX = HorizontalFraction(childAlignment);
    const float alignY = VerticalFractionFromTop(childAlignment);

    float total = spacing * (n - 1.0f);
    for (RectTransform* child : children) {
        // The size is measured before the anchors change below, so a child that was stretched
        // keeps the size it had.
        Vector2 size = child->RectWithin(plane).Size();
        if (childControlWidth || childControlHeight) {
            Vector2 preferred = PreferredSizeOf(*child);
            // With an inner width of 300, spacing 15 and three children, each share is (300 - 30)
            // / 3 = 90.
            if (childControlWidth)
                size.x = childForceExpandWidth ? (innerWidth - spacing * (n - 1.0f)) / n : preferred.x;
            if (childControlHeight)
                size.y = childForceExpandHeight ? innerHeight : preferred.y;
        }
        // Point anchors at the top-left corner: the size delta is the size, the position counts from there.
        if (!child->AnchorMin().Equals(Vector2(0.0f, 1.0f)) || !child->AnchorMax().Equals(Vector2(0.0f, 1.0f)))
            child->SetAnchors(Vector2(0.0f, 1.0f), Vector2(0.0f, 1.0f));
        if (!child->SizeDelta().Equals(size))
            child->SetSizeDelta(size);
        total += size.x;
    }
    float spare = innerWidth - total;
    // Three children of width 80 with spacing 15 take 270 of 300, which leaves 30 spare and 10
    // extra per cell. With a left padding of 10 the cells start at 10, 115 and 220. Without
    // expansion, an alignX of 0.5 starts the row at 10 + 15 = 25. A row that is too wide has
    // negative spare room and gets no extra, so at 0.5 it spills out equally on both sides.
    float cellExtra = childForceExpandWidth && !childControlWidth && spare > 0.0f ? spare / n : 0.0f;
    float x = padding.left + (cellExtra > 0.0f ? 0.0f : spare * alignX);
    for (RectTransform* child : children) {
        Vector2 size = child->SizeDelta();
        Vector2 pivot = child->Pivot();
        float left = x + cellExtra * alignX;
        float top = padding.top + (innerHeight - size.y) * alignY;
        // The position is that of the pivot, counted from the top-left corner with y pointing up,
        // hence the minus sign. A child of 80 x 40 with a centred pivot, left 25 and top 10, goes
        // to (65, -30).
        Vector2 wanted(left + pivot.x * size.x, -(top + (1.0f - pivot.y) * size.y));
        // Writing only on a difference leaves a settled row untouched from frame to frame.
        if (!child->AnchoredPosition().Equals(wanted))
            child->SetAnchoredPosition(wanted);
        x += size.x + cellExtra + spacing;
    }
}

}  // namespace engine
